#!/usr/bin/env bash
# The README's pictures, taken under xvfb-run: the main menu, the shop, a race on each of the five
# tracks and a race's results, as JPEG (docs/menu.jpg, docs/shop.jpg, docs/race-park.jpg, ...).
#   scripts/screenshots.sh [OUT_DIR]   (default docs/, so a run refreshes the README's pictures)
# SIZE=1600x960 for the large screen; FRAMES sets how far into each race the picture is taken;
# JOBS=N how many pictures are taken at once, and the build's parallel jobs (default: every core).
# Builds the game first; every picture gets a throw-away data folder, never the player's own.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
out=${1:-docs}
size=${SIZE:-800x480}
frames=${FRAMES:-1400}
width=${size%x*}
height=${size#*x}
mkdir -p "$out"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target torvane >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One picture: its number (apart display numbers, as pictures are taken side by side), its NAME,
# then the game's arguments. Its log stays in the work folder.
shot() {
  local number=$1 name=$2
  shift 2
  mkdir -p "$work/$name"
  # The races are a player's who has had the first race's tutorial: the road, not its tips.
  [[ $name != race-* ]] || echo '{"show_tutorials": 2}' > "$work/$name/prefs.json"
  if xvfb-run -a -n $((200 + number)) -s "-screen 0 ${width}x${height}x24" \
      build/torvane --size "$size" --seed 1 --data-dir "$work/$name" --screenshot "$out/$name.jpg" "$@" \
      >"$work/$name.log" 2>&1; then
    echo "$out/$name.jpg"
  else
    echo "screenshots: no $out/$name.jpg; the game said:" >&2
    tail -n 5 "$work/$name.log" >&2
    return 1
  fi
}

# The tracks by their scenery, in the order of the game's track numbers.
tracks=(park city desert alpine coast)
pictures=("menu --frames 200" "shop --scene Shop --frames 200")
for t in 0 1 2 3 4; do pictures+=("race-${tracks[$t]} --race quick:0:$t --autopilot --frames $frames"); done
# Without a frame limit the autopilot's race ends on its result, and that is the picture.
pictures+=("results --race career:0 --autopilot")

failed=0
running=0
number=0
for p in "${pictures[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  # shellcheck disable=SC2086 # each entry is a name and its arguments
  shot "$number" $p &
  running=$((running + 1))
  number=$((number + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
