#!/usr/bin/env bash
# Sets up a fresh machine, builds the game optimised, and starts it.
set -euo pipefail
usage() {
  echo "usage: tools/play.sh"
  echo "Installs what the game needs (tools/setup.sh play), builds it in build-release/ and starts it."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -eq 0 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
bash tools/setup.sh play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVARNOTEL_TESTS=OFF -DVARNOTEL_BENCH=OFF
cmake --build build-release -j"$(nproc)" --target varnotel
exec build-release/game/varnotel
