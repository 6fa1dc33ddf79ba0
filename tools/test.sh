#!/usr/bin/env bash
# Sets up a fresh machine, builds the game with its tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test (the real-window ones under Xvfb).
set -euo pipefail
usage() {
  echo "usage: tools/test.sh"
  echo "Installs what the tests need (tools/setup.sh test), builds the game and its tests under the"
  echo "sanitizers in build/, and runs every test."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -eq 0 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
bash tools/setup.sh test
cmake -S . -B build -DVARNOTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
