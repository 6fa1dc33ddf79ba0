#!/usr/bin/env bash
# Builds the libraries the Windows game links, for 64-bit Windows with
# Debian's MinGW-w64, from Debian 12's own source packages at the versions
# Debian ships: SDL2, libpng and FreeType, static, into DIR/prefix (by default
# build-win64-deps/prefix), with GoogleTest from libgtest-dev's sources for
# the tests. zlib is Debian's libz-mingw-w64-dev. Each library's licence goes
# into DIR/prefix/share/licenses/, for the packages to ship.
#
# A library already built at the version Debian now ships is kept; the script
# installs nothing itself (tools/setup.sh windows does, with the deb-src
# entry apt-get source needs).
set -euo pipefail
usage() {
  echo "usage: tools/windows-deps.sh [DIR]"
  echo "Builds SDL2, libpng, FreeType and GoogleTest for 64-bit Windows into DIR/prefix"
  echo "(DIR: build-win64-deps), from Debian's source packages."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -le 1 ] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
root=$(pwd)
dir=$(realpath -m "${1:-build-win64-deps}")
prefix=$dir/prefix
mingw=/usr/x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$dir/sources" "$prefix/share/licenses"

# The versions of a source package that apt knows, newest first.
source_versions() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V -r -u
}

# Unpacks Debian's source package $1, with Debian's patches applied, into
# sources/$1-VERSION and prints that folder. The newest version the archive
# still holds is taken: a security update's listing may name a source that is
# not (yet) there, and then the one before it serves.
unpack_source() {
  local package=$1 version folder
  for version in $(source_versions "$package"); do
    folder=$dir/sources/$package-$version
    if [ -f "$folder/.unpacked" ]; then
      echo "$folder"
      return 0
    fi
    rm -rf "$folder" "$dir/download"
    mkdir -p "$dir/download"
    if (cd "$dir/download" && apt-get source -qq --download-only "$package=$version") >&2 2>/dev/null; then
      dpkg-source --no-check -x "$dir/download/"*.dsc "$folder" >&2
      touch "$folder/.unpacked"
      rm -rf "$dir/download"
      echo "$folder"
      return 0
    fi
    echo "windows-deps: $package $version cannot be downloaded; trying an older version" >&2
  done
  echo "windows-deps: no source of $package can be downloaded (is there a deb-src entry? tools/setup.sh windows adds one)" >&2
  return 1
}

toolchain=$root/cmake/mingw-w64-x86_64.cmake
cross=(--toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DVARNOTEL_WINDOWS_DEPS="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR=)

# build NAME SOURCE CMAKE-ARGS...: configures, builds and installs one
# library, unless the same source was built before.
build() {
  local name=$1 source=$2
  shift 2
  local stamp=$prefix/.built-$name
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$source" ]; then
    echo "windows-deps: $name is built ($(basename "$source"))"
    return 0
  fi
  echo "windows-deps: building $name ($(basename "$source"))"
  rm -rf "$dir/build-$name"
  cmake -S "$source" -B "$dir/build-$name" "${cross[@]}" "$@" >"$dir/build-$name.log" 2>&1 ||
    { cat "$dir/build-$name.log" >&2 && return 1; }
  cmake --build "$dir/build-$name" -j"$jobs" >>"$dir/build-$name.log" 2>&1 ||
    { tail -40 "$dir/build-$name.log" >&2 && return 1; }
  cmake --install "$dir/build-$name" >>"$dir/build-$name.log" 2>&1
  echo "$source" >"$stamp"
}

sdl=$(unpack_source libsdl2)
png=$(unpack_source libpng1.6)
freetype=$(unpack_source freetype)

build sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
cp "$sdl/LICENSE.txt" "$prefix/share/licenses/SDL2.txt"

zlib=(-DZLIB_INCLUDE_DIR=$mingw/include -DZLIB_LIBRARY=$mingw/lib/libz.a)
build libpng "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_BUILD_ZLIB=OFF "${zlib[@]}"
cp "$png/LICENSE" "$prefix/share/licenses/libpng.txt"

build freetype "$freetype" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "${zlib[@]}"
cp "$freetype/docs/FTL.TXT" "$prefix/share/licenses/FreeType.txt"

# zlib's licence is the one its Debian package states.
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/share/licenses/zlib.txt"

build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
echo "windows-deps: every library is in $prefix"
