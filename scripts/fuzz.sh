#!/usr/bin/env bash
# Installs clang if it is missing, builds the libFuzzer targets with it and runs each for a number
# of inputs (default 20000), from a fixed seed so a run repeats.
#   scripts/fuzz.sh [RUNS]
# JOBS=N limits the build's parallel jobs (default: every core); with CI=true a compiler warning
# fails the build. Exits 77 (skipped) when no clang++ can be had, so a caller can say so.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/jobs.sh
runs=${1:-20000}
scripts/deps.sh --fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++ here, skipped" >&2
  exit 77
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_BENCH=OFF -DTORVANE_WINDOW=OFF -DTORVANE_WERROR=$werror >/dev/null
targets=()
for src in tools/fuzz/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus-$t"
  "build-fuzz/$t" -seed=1 -runs="$runs" -max_len=4096 -artifact_prefix=build-fuzz/ "build-fuzz/corpus-$t"
done
