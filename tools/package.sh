#!/usr/bin/env bash
# Makes the game's packages and copies them into the clone's root folder. Each
# system's packages have a function of their own, run from the choice at the
# end, each built by CPack from the install tree (cmake/VarnotelPackage.cmake):
# for Linux the Debian package, for 64-bit Windows a zip of the game's folder
# and an NSIS installer, cross-built with MinGW-w64 on libraries built from
# Debian's source packages (tools/windows-deps.sh, into build-win64-deps/).
set -euo pipefail
usage() {
  echo "usage: tools/package.sh [linux|windows]"
  echo "Makes the game's packages in the clone's root folder; with a system's name, only that"
  echo "system's. linux: the Debian package varnotel_VERSION_ARCH.deb, built in build-package-linux/."
  echo "windows: varnotel-VERSION-win64.zip and the installer varnotel-VERSION-win64.exe, built in"
  echo "build-package-win64/."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -le 1 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

# linux_packages: the game built optimised as a package has it (installed under
# /usr, no tests or benchmarks), and the Debian package made from it.
linux_packages() {
  local build=build-package-linux version arch deb
  bash tools/setup.sh package
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DVARNOTEL_BENCH=OFF
  cmake --build "$build" -j"$jobs"
  # A package left from an earlier run must not pass for this one.
  rm -f "$build"/varnotel_*.deb
  (cd "$build" && cpack -G DEB)
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  arch=$(dpkg --print-architecture)
  deb=varnotel_${version}_$arch.deb
  cp "$build/$deb" "$root/$deb"
  echo "package: $root/$deb"
}

# windows_packages: the game cross-built optimised for 64-bit Windows, without
# tests, and its zip and installer. The build's tools run under Wine.
windows_packages() {
  local deps=build-win64-deps build=build-package-win64 version name
  bash tools/setup.sh windows
  bash tools/windows-deps.sh "$deps"
  cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake \
    -DVARNOTEL_WINDOWS_DEPS="$root/$deps/prefix" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DVARNOTEL_BENCH=OFF
  cmake --build "$build" -j"$jobs"
  rm -f "$build"/varnotel-*-win64.zip "$build"/varnotel-*-win64.exe
  (cd "$build" && cpack -G ZIP && cpack -G NSIS)
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  name=varnotel-$version-win64
  cp "$build/$name.zip" "$build/$name.exe" "$root/"
  echo "package: $root/$name.zip"
  echo "package: $root/$name.exe"
}

case "${1:-all}" in
  linux) linux_packages ;;
  windows) windows_packages ;;
  all) linux_packages && windows_packages ;;
  *) usage >&2 && exit 2 ;;
esac
