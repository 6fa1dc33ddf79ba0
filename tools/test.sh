#!/usr/bin/env bash
# Sets up a fresh machine, builds the game with its tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test (the real-window ones under
# Xvfb). Before them, the plain build a contributor types first is built with
# each of Debian's compilers and all but its real-window tests run, so that a
# warning either one gives (warnings are errors) cannot come in unseen.
set -euo pipefail
usage() {
  echo "usage: tools/test.sh"
  echo "Installs what the tests need (tools/setup.sh test), builds the game and its tests under the"
  echo "sanitizers in build/ and plain with GCC and clang in build-gcc/ and build-clang/, and runs"
  echo "every test of build/."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -eq 0 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
bash tools/setup.sh test
jobs=$(nproc)

cmake -S . -B build -DVARNOTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# The default configuration; the fuzzers are built once, in build/. Its soak
# is the one that counts the heap as glibc's allocator keeps it.
for compiler in gcc:g++ clang:clang++; do
  dir=build-${compiler%%:*}
  cmake -S . -B "$dir" -DCMAKE_C_COMPILER="${compiler%%:*}" -DCMAKE_CXX_COMPILER="${compiler#*:}" \
    -DVARNOTEL_FUZZ=OFF
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" -LE e2e
done

ctest --test-dir build --output-on-failure -j"$jobs"
