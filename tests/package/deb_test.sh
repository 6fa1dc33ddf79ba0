#!/usr/bin/env bash
# The Debian package as a player gets it, installed with apt and purged:
#   - lintian finds no error in it; its files are root's, with the modes
#     Debian asks for, and md5sums lists every one of them;
#   - its control fields name SDL2 and libpng among the dependencies and
#     xfonts-base, which the end-of-play box needs;
#   - `apt-get install ./varnotel_*.deb` installs it with what it depends on;
#   - dpkg -L lists the game's layout: the launcher, the executable (stripped)
#     and its Resources link to the data folder, the compressed man page, the
#     copyright and changelog, the desktop entry, the metainfo and the icons;
#   - the installed launcher, started from /, plays (the short play test);
#   - `apt-get purge varnotel` leaves none of what dpkg -L listed, but the
#     folders that were there before (shared with other packages).
#
# It changes the machine, so it refuses to run where the game is installed
# already, as a package or by `cmake --install` into /usr: it would take the
# player's install away. What it installed it purges on every way out.
#
# usage: deb_test.sh DEB TEST_BUILD
#   DEB         the package (tools/package.sh writes it into the clone's root)
#   TEST_BUILD  a build tree with the tests: the play test's screen probe, and
#               test-records/, where a failed play keeps what it saw
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: deb_test.sh DEB TEST_BUILD" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(readlink -f "$1")
test_build=$(readlink -f "$2")
screen_probe=$test_build/tests/support/screen_probe
[ -f "$deb" ] || { echo "no package at $1: make it with tools/package.sh" >&2; exit 2; }
[ -x "$screen_probe" ] || { echo "no screen probe in $2: build the tests there first" >&2; exit 2; }
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
work=$(mktemp -d "${TMPDIR:-/tmp}/varnotel-deb.XXXXXX")
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}
pass() { echo "ok: $*"; }

# --- refuse to touch an install that is not ours ----------------------------------
package_state() { dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true; }
state=$(package_state)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
  echo "$package is on this machine already (dpkg: $state): the test would remove it; it does not run" >&2
  exit 2
fi
# The package's paths, as dpkg will list them: "/usr/games/varnotel", no "./" or trailing "/".
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' -e '/^$/d' >"$work/contents"
: >"$work/there-before"
while read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    echo "$path" >>"$work/there-before"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "$path is on this machine already (another install of the game?): the test does not run" >&2
    exit 2
  fi
done <"$work/contents"

installed=0
cleanup() {
  local status=$?
  if [ "$installed" -eq 1 ]; then
    "${apt_get[@]}" purge -y -qq "$package" >"$work/cleanup-purge.log" 2>&1 ||
      { echo "could not purge $package: $(cat "$work/cleanup-purge.log")" >&2; status=1; }
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# An interrupted test purges too: the EXIT trap runs on the way out.
trap 'exit 130' INT
trap 'exit 143' TERM

# --- the package file ---------------------------------------------------------------
lintian_status=0
lintian "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
case $lintian_status in
  0)
    pass "lintian finds no error"
    # Its warnings and notes, for the reader.
    sed -n 's/^\([WI]: \)/  lintian: \1/p' "$work/lintian.txt"
    ;;
  1) fail "lintian finds errors: $(grep '^E: ' "$work/lintian.txt")" ;;
  *) fail "lintian could not check the package: $(cat "$work/lintian.txt")" ;;
esac

# Every entry root's; files 0644 or 0755 (programs), folders 0755, links as links are.
odd=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" ||
  $1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/ { print $1, $2, $6 }')
[ -z "$odd" ] || fail "entries not root's or with odd modes: $odd"
# md5sums names every regular file, once.
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/files"
dpkg-deb -I "$deb" md5sums | awk '{ print $2 }' | sort >"$work/summed"
cmp -s "$work/files" "$work/summed" ||
  fail "md5sums does not list the package's files: $(diff "$work/files" "$work/summed" | grep '^[<>]')"
pass "every entry is root's with Debian's modes, and md5sums lists every file"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng; do
  [[ "$depends" == *"$library"* ]] || fail "Depends does not name $library: $depends"
done
[[ "$(dpkg-deb -f "$deb" Depends Recommends)" == *xfonts-base* ]] ||
  fail "neither Depends nor Recommends names xfonts-base, which the end-of-play box needs"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
pass "Depends: $depends; Recommends: $(dpkg-deb -f "$deb" Recommends)"

# --- installed with apt ---------------------------------------------------------------
installed=1
"${apt_get[@]}" install -y "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get cannot install the package"; exit 1; }
[ "$(package_state)" = installed ] || { fail "after apt-get install, dpkg says $(package_state)"; exit 1; }
pass "apt-get installs $package $version with its dependencies"

dpkg -L "$package" | grep -vx '/\.' >"$work/listed"
games=/usr/games/varnotel
program=/usr/lib/games/varnotel/varnotel
doc=/usr/share/doc/varnotel
expected=("$games" "$program" /usr/lib/games/varnotel/Resources
  /usr/share/games/varnotel/Pips.png /usr/share/games/varnotel/Sounds/place.wav
  /usr/share/games/varnotel/Tavrenmoor.ttf /usr/share/games/varnotel/Tavrenmoor.copyright
  "$doc/copyright" "$doc/changelog.gz" "$doc/builtin-font.copyright.gz"
  /usr/share/man/man6/varnotel.6.gz
  /usr/share/applications/io.github.varnotel.varnotel.desktop
  /usr/share/metainfo/io.github.varnotel.varnotel.metainfo.xml)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/varnotel.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/listed" || fail "dpkg -L does not list $path"
  [ -e "$path" ] || fail "$path is not on the machine"
done
grep -qx '/usr/share/man/man6/varnotel\.6' "$work/listed" && fail "the man page is installed uncompressed"
[ "$(readlink -f "$games")" = "$program" ] || fail "the launcher leads to $(readlink -f "$games"), not $program"
[ "$(readlink -f /usr/lib/games/varnotel/Resources)" = /usr/share/games/varnotel ] ||
  fail "Resources leads to $(readlink -f /usr/lib/games/varnotel/Resources), not /usr/share/games/varnotel"
[[ "$(file -b "$program")" == *", stripped"* ]] || fail "the executable is not stripped: $(file -b "$program")"
dpkg --verify "$package" >"$work/verify.txt" 2>&1 || fail "dpkg --verify: $(cat "$work/verify.txt")"
pass "dpkg -L lists the layout; the executable is stripped; dpkg --verify finds every file as packaged"

# What a player reads: the man page as man finds it, the changelog of this
# version, and the copyright file in Debian's machine-readable form, every
# notice it points to installed.
[ "$(man -w 6 varnotel 2>/dev/null)" = /usr/share/man/man6/varnotel.6.gz ] ||
  fail "man 6 varnotel does not find the compressed page: $(man -w 6 varnotel 2>&1)"
zcat /usr/share/man/man6/varnotel.6.gz | head -n1 | grep -q '^\.TH VARNOTEL 6 ' ||
  fail "varnotel.6.gz is not the game's man page"
zcat "$doc/changelog.gz" | head -n1 | grep -qF "$package ($version) " ||
  fail "the changelog's newest entry is not for $version: $(zcat "$doc/changelog.gz" | head -n1)"
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# The font's notice and the built-in font's, at least, by their installed paths.
notices=$(grep -oE '/usr/share/[^ ]*copyright(\.gz)?' "$doc/copyright" | sort -u)
[ "$(wc -w <<<"$notices")" -ge 2 ] || fail "the copyright file points to no notice but: $notices"
for notice in $notices; do
  [ -f "$notice" ] || fail "the copyright file points to $notice, which is not installed"
done
pass "man finds the page; the changelog is this version's; the copyright file is machine-readable"

# --- the installed game, started through its launcher from / --------------------------
SCREEN_PROBE=$screen_probe VARNOTEL_TEST_RECORDS=$test_build/test-records RECORD_NAME=deb \
  bash "$root/tests/game/play_test.sh" --short "$games" ||
  fail "the installed game did not play"

# --- purged: nothing of it is left ---------------------------------------------------
"${apt_get[@]}" purge -y "$package" >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get cannot purge the package"; exit 1; }
installed=0
state=$(package_state)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "after the purge, dpkg says $state"
left=""
while read -r path; do
  grep -qxF "$path" "$work/there-before" && continue
  if [ -e "$path" ] || [ -L "$path" ]; then left+=" $path"; fi
done <"$work/listed"
[ -z "$left" ] || fail "left after the purge:$left"
pass "apt-get purge removes every file and folder of the game"

[ "$failed" -eq 0 ] || exit 1
echo "deb test passed"
