#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELKORA_BENCH=OFF
cmake --build build --target pelkora -j"$(nproc)"
exec ./build/pelkora "$@"
