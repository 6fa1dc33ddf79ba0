#!/usr/bin/env bash
# Sets up a fresh machine, builds the game optimised, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVARNOTEL_TESTS=OFF -DVARNOTEL_BENCH=OFF
cmake --build build-release -j"$(nproc)" --target varnotel
exec build-release/game/varnotel
