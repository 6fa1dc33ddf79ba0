#!/usr/bin/env bash
# Makes the game's packages and copies them into the clone's root folder. Each
# system's packages have a function of their own, run from the choice at the
# end; today the Linux part is the Debian package, built by CPack from the
# install tree (cmake/VarnotelPackage.cmake).
set -euo pipefail
usage() {
  echo "usage: tools/package.sh [linux]"
  echo "Makes the game's packages in the clone's root folder; with a system's name, only that"
  echo "system's. linux: the Debian package varnotel_VERSION_ARCH.deb, built in build-package-linux/."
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

case "${1:-all}" in
  linux) linux_packages ;;
  all) linux_packages ;;
  *) usage >&2 && exit 2 ;;
esac
