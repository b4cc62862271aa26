#!/usr/bin/env bash
# Sets everything up, builds, and runs the sample host on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
exec build/default/bin/qm47_sample_host "$@"
