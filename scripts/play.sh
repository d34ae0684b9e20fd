#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window when there is a display,
# otherwise a headless race of the first career level, driven by the autopilot, that prints its
# result as JSON. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BENCH=OFF >/dev/null
cmake --build build --target torvane
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/torvane "$@"
fi
exec build/torvane --headless --race career:0 --autopilot --report /dev/stdout "$@"
