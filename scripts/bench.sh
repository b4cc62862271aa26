#!/usr/bin/env bash
# Builds and runs every benchmark, optionally only the benchmarks matching a filter; any further
# arguments go to each benchmark (such as --binding_targets). A failing benchmark does not stop
# the others; the script lists the ones that failed and then exits non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
scripts/build.sh default || exit 1
filter="${1:-.}"
shift || true
failed=()
for b in build/default/bin/qm47_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  if ! "$b" --benchmark_filter="$filter" "$@"; then
    failed+=("$(basename "$b")")
    echo "== $(basename "$b") FAILED"
  fi
done
if ((${#failed[@]})); then
  echo "Failed benchmarks: ${failed[*]}" >&2
  exit 1
fi
echo "All benchmarks passed."
