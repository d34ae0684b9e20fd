#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: a window when there is a display,
# otherwise a headless race that prints its result.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BENCH=OFF >/dev/null
cmake --build build --target torvane
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/torvane "$@"
fi
exec build/torvane --headless --report /dev/stdout "$@"
