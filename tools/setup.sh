#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs:
#   setup.sh play   building the game and running it on a desktop
#   setup.sh test   that, and building and running the tests, benchmarks and fuzzers,
#                   and checking the layout, the install and the package
#   setup.sh windows  building the game for Windows and running it under Wine
#   setup.sh package  building the game and making its packages (Debian and Windows)
# Packages already present are skipped, so a second run costs nothing. For
# Windows, apt-get source needs the archive's source entries: where the
# system's apt lists only binary ones, a source entry of each is added.
set -euo pipefail

# The compiler, the libraries the game links, and the files the build copies
# in: the TrueType font and the console font behind the built-in 8 by 16 font.
build=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libxext-dev
  libpng-dev zlib1g-dev libfreetype-dev
  fonts-dejavu-core console-setup-linux
)
# The end-of-play box is drawn by the X server with its core fonts; without
# them it fails and the notice is never seen. A desktop's X server finds them
# here once the package is installed.
run=(xfonts-base)
# CPack's Debian generator finds the package's dependencies with dpkg-shlibdeps
# (dpkg-dev); lintian checks the package and `file` tells a stripped program.
packaging=(dpkg-dev lintian file)
# The cross compiler for 64-bit Windows (its POSIX thread model, which
# std::thread needs), zlib built for it, Wine to run the build's tools, the
# tests and the game, NSIS for the installer, and dpkg-source to unpack the
# source packages of SDL2, libpng and FreeType (tools/windows-deps.sh) and the
# sources of GoogleTest.
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev wine64 nsis dpkg-dev libgtest-dev libgmock-dev
  cmake make fonts-dejavu-core console-setup-linux
)
# GoogleTest and Google Benchmark; a virtual X server with the tools that drive
# the real window and read it back; clang and LLVM for the fuzzers; a window
# manager and a second program's window (xmessage) to take the focus from the
# game; the layout check; the validators of the desktop entry, the metainfo and
# the man page.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  clang libclang-rt-14-dev llvm
  openbox x11-apps
  clang-format
  desktop-file-utils appstream man-db
  # A Wayland compositor, and the software GL SDL's window surface there draws with.
  weston libgl1-mesa-dri
)

usage() {
  echo "usage: tools/setup.sh play|test|windows|package"
  echo "  play     what building the game and running it on a desktop need"
  echo "  test     that, and what the tests, benchmarks, fuzzers and the packages' checks need"
  echo "  windows  what building the game for Windows and running it under Wine need"
  echo "  package  what building the game and making its packages need"
}
[ $# -le 1 ] || { usage >&2 && exit 2; }
case "${1:-}" in
  play) packages=("${build[@]}" "${run[@]}") ;;
  test) packages=("${build[@]}" "${run[@]}" "${tests[@]}" "${packaging[@]}" "${windows[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  package) packages=("${build[@]}" "${packaging[@]}" "${windows[@]}") ;;
  -h | --help) usage && exit 0 ;;
  *) usage >&2 && exit 2 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Source entries for every binary entry of this release's archive that has
# none, written beside them: deb822 stanzas (*.sources) and one-line entries
# (*.list) alike. Prints the file it wrote, or nothing.
add_source_entries() {
  local codename sources=/etc/apt/sources.list.d/varnotel-deb-src.sources list
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || return 0
  list=${sources%.sources}.list
  [ -e "$sources" ] || [ -e "$list" ] && return 0
  if grep -rqs "^deb-src .* $codename\b\|^Types:.*deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local stanzas lines
  # Stanzas are separated by blank lines; those of binary packages of this
  # release are copied with their type changed.
  stanzas=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk -v RS= -v ORS='\n\n' -v suite="$codename" \
      '/(^|\n)Types:[^\n]*deb/ && $0 ~ "Suites:[^\n]*" suite { sub(/Types:[^\n]*/, "Types: deb-src"); print }')
  lines=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n "s/^deb \(.* $codename[^ ]* .*\)$/deb-src \1/p")
  if [ -n "$stanzas" ]; then
    printf '%s\n' "$stanzas" | "${sudo_cmd[@]}" tee "$sources" >/dev/null
    echo "$sources"
  fi
  if [ -n "$lines" ]; then
    printf '%s\n' "$lines" | "${sudo_cmd[@]}" tee "$list" >/dev/null
    echo "$list"
  fi
}

update_needed=""
case "${1:-}" in
  test | windows | package)
    added=$(add_source_entries)
    if [ -n "$added" ]; then
      echo "setup: added the archive's source entries for apt-get source: $added"
      update_needed=1
    fi
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -eq 0 ]; then
  # Sources only just listed are unknown until the lists are read again.
  [ -z "$update_needed" ] || "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  echo "setup: every package is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
# Another apt process (an unattended upgrade on a fresh machine) may hold the lock for a while.
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
