#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

build="${SHREDDER_TEST_BUILD_DIR:-$root/build-test}"
jobs="${SHREDDER_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHREDDER_SANITIZE=ON -DSHREDDER_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

# Sound never needs a card in tests: OpenAL mixes into its null output.
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --timeout 600 -j "$jobs" "$@"
