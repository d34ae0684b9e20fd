#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, if any is missing.
#   scripts/deps.sh          what the game, its tests and its benchmarks need
#   scripts/deps.sh --fuzz   also clang and its fuzzing runtime, for scripts/fuzz.sh
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev
  libstb-dev fonts-dejavu-core nlohmann-json3-dev libcli11-dev libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
case "${1:-}" in
  "") ;;
  --fuzz) packages+=(clang libclang-rt-dev) ;;
  *) echo "deps.sh: unknown argument '$1' (only --fuzz)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
