#!/usr/bin/env bash
# Sets up a fresh machine, builds the game with its tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test (the real-window ones under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
cmake -S . -B build -DVARNOTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
