#!/usr/bin/env bash
# Pictures of the game under xvfb-run: the main menu, the shop, a race on each of the five tracks
# and a race's results. Usage: scripts/screenshots.sh [OUT_DIR] (default build/screenshots).
# SIZE=1600x960 for the large screen; FRAMES sets how far into each race the picture is taken.
# Builds the game first; uses a throw-away data folder, never the player's own.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
size=${SIZE:-800x480}
frames=${FRAMES:-1400}
width=${size%x*}
height=${size#*x}
mkdir -p "$out"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target torvane >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shot() {
  local name=$1
  shift
  rm -rf "$data/prefs.json"
  xvfb-run -a -s "-screen 0 ${width}x${height}x24" build/torvane --size "$size" --data-dir "$data" \
    --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
  echo "$out/$name.png"
}

shot menu --frames 200
# The menu's shop button sits at the bottom right.
printf '60 touch 0 %d %d\n63 lift 0\n' $((width * 86 / 100)) $((height * 9 / 100)) > "$data/shop.txt"
shot shop --frames 300 --input-script "$data/shop.txt"
tracks=(TrackOne TrackTwo TrackThird TrackFour TrackFive)
for t in 0 1 2 3 4; do
  shot "race-${tracks[$t]}" --race "quick:0:$t" --autopilot --frames "$frames"
done
# Without a frame limit the autopilot's race ends on its result, and that is the picture.
shot results --race career:0 --autopilot
