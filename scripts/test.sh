#!/usr/bin/env bash
# Builds from scratch and runs every test: an optimised build, then the same
# tests under the address and undefined-behaviour sanitizers, then a short
# pass of every fuzz target (clang), so that none of them rots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

rm -rf build-test build-sanitize
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DPELKORA_BENCH=OFF
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

rm -rf build-fuzz
bash scripts/fuzz.sh 10
