#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window when there is a display,
# otherwise a headless race of the first career level, driven by the autopilot, that prints its
# result as JSON on the standard output (the build's lines go to the standard error). Extra
# arguments go to the game. JOBS=N limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
scripts/deps.sh >&2
# The build folder is the one scripts/test.sh uses: nothing configured here (such as turning the
# benchmarks off) may take away what its build makes.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target torvane >&2
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/torvane "$@"
fi
exec build/torvane --headless --race career:0 --autopilot --report - "$@"
