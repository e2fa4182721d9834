#!/usr/bin/env bash
# Runs the server tests again and again on two cores, where races between a client's answer and
# the server's bookkeeping show up. Usage: bench/server/stress_server_tests.sh BUILD_DIR [REPEATS]
# (default 50); extra CTest arguments may follow (-R Wire). The browser tests and the fuzz target,
# which runs for a fixed time, are left out.
set -euo pipefail
build=${1:?build folder}
repeats=${2:-50}
shift $(( $# < 2 ? $# : 2 ))
cd "$build"
ALSOFT_DRIVERS=null taskset -c 0,1 ctest -L server -E 'Chromium|Fuzz' --repeat "until-fail:$repeats" --output-on-failure "$@"
