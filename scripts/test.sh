#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test, once with gcc and
# once with clang (each in its own build folder). SHREDDER_TEST_COMPILERS="gcc" or "clang"
# runs one of them only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs="${SHREDDER_JOBS:-$(nproc)}"
# Sound never needs a card in tests: OpenAL mixes into its null output.
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run_suite BUILD_DIR [CMAKE_ARGS...] -- [CTEST_ARGS...]; called under "||", where set -e is off.
run_suite() {
  local build=$1
  shift
  local configure=()
  while [ "$1" != "--" ]; do
    configure+=("$1")
    shift
  done
  shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHREDDER_SANITIZE=ON -DSHREDDER_BUILD_BENCH=OFF \
    ${configure[@]+"${configure[@]}"} || return 1
  cmake --build "$build" -j "$jobs" || return 1
  (cd "$build" && ctest --output-on-failure --timeout 600 -j "$jobs" "$@")
}

failed=()
for compiler in ${SHREDDER_TEST_COMPILERS:-gcc clang}; do
  case "$compiler" in
    gcc) run_suite "${SHREDDER_TEST_BUILD_DIR:-$root/build-test}" -- "$@" || failed+=(gcc) ;;
    clang)
      run_suite "${SHREDDER_TEST_CLANG_BUILD_DIR:-$root/build-test-clang}" \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -- "$@" || failed+=(clang) ;;
    *) echo "unknown compiler \"$compiler\" in SHREDDER_TEST_COMPILERS (gcc, clang)" >&2; exit 2 ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Tests failed with: ${failed[*]}" >&2
  exit 1
fi
