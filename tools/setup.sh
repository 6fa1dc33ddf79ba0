#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs:
#   setup.sh play   building the game and running it on a desktop
#   setup.sh test   that, and building and running the tests, benchmarks and fuzzers,
#                   and checking the layout, the install and the package
#   setup.sh package  building the game and making its Debian package
# Packages already present are skipped, so a second run costs nothing.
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
  echo "usage: tools/setup.sh play|test|package"
  echo "  play     what building the game and running it on a desktop need"
  echo "  test     that, and what the tests, benchmarks, fuzzers and the package's check need"
  echo "  package  what building the game and making its Debian package need"
}
[ $# -le 1 ] || { usage >&2 && exit 2; }
case "${1:-}" in
  play) packages=("${build[@]}" "${run[@]}") ;;
  test) packages=("${build[@]}" "${run[@]}" "${tests[@]}" "${packaging[@]}") ;;
  package) packages=("${build[@]}" "${packaging[@]}") ;;
  -h | --help) usage && exit 0 ;;
  *) usage >&2 && exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt process (an unattended upgrade on a fresh machine) may hold the lock for a while.
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
