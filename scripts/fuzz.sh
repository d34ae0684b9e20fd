#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 30 s).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++ here, skipped"
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_BENCH=OFF -DTORVANE_WINDOW=OFF >/dev/null
targets=()
for src in tools/fuzz/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus-$t"
  "build-fuzz/$t" -max_total_time="$seconds" -max_len=4096 "build-fuzz/corpus-$t"
done
