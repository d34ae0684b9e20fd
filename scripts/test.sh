#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests.
#   scripts/test.sh             release build in build/ (the game, the tests and the benchmarks)
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# JOBS=N limits the parallel build jobs and test processes (default: every core). With CI=true a
# compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
scripts/deps.sh

dir=build
# The benchmarks are asked for by name, so a cache left by an older play.sh cannot turn them off.
flags=(-DCMAKE_BUILD_TYPE=Release -DTORVANE_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_SANITIZE=ON -DTORVANE_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
elif [ -n "${1:-}" ]; then
  echo "test.sh: unknown argument '$1' (only --sanitize)" >&2
  exit 2
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
flags+=(-DTORVANE_WERROR=$werror)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"

# The window tests need a display; a virtual one serves when there is none.
run_ctest() {
  local run=(ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 "$@")
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
  else
    "${run[@]}"
  fi
}
if [ "$dir" = build-asan ]; then
  # The GL driver and the desktop libraries leak from code the leak checker cannot name, so the
  # tests that open a window or a sound device run without it.
  devices='^(RenderWindow|RenderLight|ShaderContent|SdlInput|AudioOpenAL|ProgramWindow)'
  run_ctest -E "$devices"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 run_ctest -R "$devices"
else
  run_ctest
fi
