#!/usr/bin/env bash
# Sets up a fresh machine, checks that every C and C++ file is laid out as
# clang-format lays it out, builds the game with its tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test (the
# real-window ones under Xvfb). Before them, the plain build a contributor
# types first is built with each of Debian's compilers and all but its
# real-window tests run, so that a warning either one gives (here warnings are
# errors) cannot come in unseen. Last, the game is built, installed and played
# as a package has it, and built as another project's subproject; then its
# Debian package is made, checked with lintian, installed with apt, played and
# purged.
#
# Every part of the build is asked for by name (ON), so that a missing tool
# stops the configure here, where a player's build would leave the part out.
set -euo pipefail
usage() {
  echo "usage: tools/test.sh"
  echo "Installs what the tests need (tools/setup.sh test), checks the layout with clang-format,"
  echo "builds the game and its tests under the sanitizers in build/ and plain with GCC and clang"
  echo "in build-gcc/ and build-clang/, runs every test of build/, checks the install"
  echo "(tests/install/install_test.sh), builds the game for Windows in build-win64/ and runs its"
  echo "tests under Wine, and makes every package (tools/package.sh) and checks each (tests/package/)."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -eq 0 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
bash tools/setup.sh test
jobs=$(nproc)

# The layout first: it takes a second and fails before any build.
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: every file is laid out"

parts=(-DVARNOTEL_TESTS=ON -DVARNOTEL_BENCH=ON -DVARNOTEL_WERROR=ON)
cmake -S . -B build -DVARNOTEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "${parts[@]}" \
  -DVARNOTEL_FUZZ=ON
cmake --build build -j"$jobs"

# The plain configuration; the fuzzers are built once, in build/. Its soak
# is the one that counts the heap as glibc's allocator keeps it.
for compiler in gcc:g++ clang:clang++; do
  dir=build-${compiler%%:*}
  cmake -S . -B "$dir" -DCMAKE_C_COMPILER="${compiler%%:*}" -DCMAKE_CXX_COMPILER="${compiler#*:}" \
    "${parts[@]}" -DVARNOTEL_FUZZ=OFF
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" -LE e2e
done

ctest --test-dir build --output-on-failure -j"$jobs"

bash tests/install/install_test.sh build

# The game for 64-bit Windows, cross-built on the libraries built from
# Debian's source packages, and its tests run under Wine: the unit and
# scenario tests, and the play test in a real window on Xvfb, which reads the
# screen with the Linux build's probe.
bash tools/windows-deps.sh build-win64-deps
cmake -S . -B build-win64 --toolchain cmake/mingw-w64-x86_64.cmake \
  -DVARNOTEL_WINDOWS_DEPS="$PWD/build-win64-deps/prefix" "${parts[@]}" -DVARNOTEL_BENCH=OFF \
  -DVARNOTEL_FUZZ=OFF -DVARNOTEL_SCREEN_PROBE="$PWD/build/tests/support/screen_probe"
cmake --build build-win64 -j"$jobs"
ctest --test-dir build-win64 --output-on-failure -j"$jobs"

# Every package, each checked as a player gets it: the .deb installed with
# apt on this machine and purged, the zip and the installer under Wine.
bash tools/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
bash tests/package/deb_test.sh "varnotel_${version}_$(dpkg --print-architecture).deb" build
bash tests/package/windows_test.sh "varnotel-$version-win64.zip" "varnotel-$version-win64.exe" build
