#!/usr/bin/env bash
# Builds and runs the benchmarks (optionally only those matching a filter).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
for b in build/default/bin/qm47_bench_*; do
  echo "== $(basename "$b")"
  "$b" --benchmark_filter="${1:-.}"
done
