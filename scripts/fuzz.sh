#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, fuzz preset) and runs each for a bounded time
# (default 60 seconds each), starting from the saved corpus where there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup.sh
scripts/build.sh fuzz
run() {  # name, max input length, saved corpus (read only; new inputs go to build/fuzz/corpus)
  local name="$1" maxlen="$2" seeds="${3:-}"
  mkdir -p "build/fuzz/corpus/$name"
  echo "== $name for ${seconds}s"
  # The loader saves files through temporary files; memory-backed ones keep each run fast.
  TMPDIR="$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")" "build/fuzz/bin/$name" -max_total_time="$seconds" -max_len="$maxlen" \
    "build/fuzz/corpus/$name" ${seeds:+"$seeds"}
}
run layouts_fuzz_cargar 4096 layouts/testdata/fuzz/cargar
run layouts_fuzz_registros 512 layouts/testdata/fuzz/registros
run conversions_fuzzer 256
