#!/usr/bin/env bash
# The game as a packager builds and installs it, and as another project's
# build takes it in:
#   - a fresh build configured as a package's (prefix /usr, BUILD_TESTING off)
#     builds no test, and its compile lines carry no -Werror;
#   - installed with DESTDIR, the tree holds what it should, its links are
#     relative and stay inside it, nothing in it names the build or source
#     tree, the install manifest lists every file, and removing what it lists
#     leaves nothing but folders;
#   - desktop-file-validate, appstreamcli and man accept the desktop entry,
#     the metainfo and the man page, which carry the project's version;
#   - the installed launcher, started from /, plays (the short play test);
#   - a tiny outer project that takes the game in with add_subdirectory
#     configures and builds the game, its resources beside it.
#
# usage: install_test.sh TEST_BUILD
#   TEST_BUILD  a build tree with the tests: the play test's screen probe, and
#               test-records/, where a failed play keeps what it saw
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: install_test.sh TEST_BUILD" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
test_build=$(readlink -f "$1")
screen_probe=$test_build/tests/support/screen_probe
[ -x "$screen_probe" ] || { echo "no screen probe in $1: build the tests there first" >&2; exit 2; }
jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/varnotel-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
build=$work/build
dest=$work/dest
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}
pass() { echo "ok: $*"; }

# --- the package's build ---------------------------------------------------------
cmake -S "$root" -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DVARNOTEL_BENCH=OFF \
  >"$work/configure.log"
grep -q "Varnotel .*: building the game; leaving out the tests and fuzzers (BUILD_TESTING is off)" \
  "$work/configure.log" || fail "the configure did not say that it leaves out the tests: $(grep Varnotel "$work/configure.log")"
grep -q -- "-Werror" "$build/compile_commands.json" && fail "a compile line of the default configuration has -Werror"
cmake --build "$build" -j"$jobs" >"$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
built_tests=$(find "$build" -type f -executable \( -name 'test_*' -o -name 'fuzz_*' \) | wc -l)
[ "$built_tests" -eq 0 ] || fail "BUILD_TESTING=OFF built $built_tests test programs"
pass "the package's build leaves the tests out, and warnings are not errors by default"

# --- the installed tree -----------------------------------------------------------
DESTDIR=$dest cmake --install "$build" --prefix /usr --strip >"$work/install.log"
usr=$dest/usr
for path in games/varnotel lib/games/varnotel/varnotel lib/games/varnotel/Resources/Pips.png \
  share/games/varnotel/Tavrenmoor.ttf share/games/varnotel/Tavrenmoor.copyright \
  share/applications/io.github.varnotel.varnotel.desktop \
  share/metainfo/io.github.varnotel.varnotel.metainfo.xml share/man/man6/varnotel.6 \
  share/icons/hicolor/48x48/apps/varnotel.png; do
  [ -e "$usr/$path" ] || fail "nothing installed at /usr/$path"
done
[ -L "$usr/games/varnotel" ] || fail "the launcher /usr/games/varnotel is not a link"
absolute=$(find "$dest" -type l -lname '/*')
[ -z "$absolute" ] || fail "links with absolute targets: $absolute"
while read -r link; do
  case $(readlink -f "$link") in
    "$dest"/*) ;;
    *) fail "the link ${link#"$dest"} leads out of the installed tree" ;;
  esac
done < <(find "$dest" -type l)
# The game reads Resources/ beside its executable: every file the build made there.
while read -r file; do
  cmp -s "$build/game/Resources/$file" "$usr/lib/games/varnotel/Resources/$file" ||
    fail "Resources/$file is not reached, as built, from the installed game's folder"
done < <(cd "$build/game/Resources" && find . -type f | sed 's|^\./||')
named=$(grep -rl -e "$build" -e "$root" "$dest" || true)
[ -z "$named" ] || fail "installed files that name the build or source tree: $named"
for size in 16 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/varnotel.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "the ${size}x$size icon is not that size"
done
pass "installed in /usr/games, /usr/lib/games/varnotel and /usr/share; every link relative and inside"

# --- what the desktop and a packager read -----------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
desktop-file-validate "$usr/share/applications/io.github.varnotel.varnotel.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$usr/share/metainfo/io.github.varnotel.varnotel.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || fail "appstreamcli refuses the metainfo: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/io.github.varnotel.varnotel.metainfo.xml" ||
  fail "the metainfo does not name version $version"
man --warnings -l "$usr/share/man/man6/varnotel.6" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man cannot format the man page"
[ ! -s "$work/man.err" ] || fail "man warns of the man page: $(cat "$work/man.err")"
grep -q "Varnotel $version" "$work/man.txt" || fail "the man page does not name version $version"
pass "the desktop entry, the metainfo and the man page (version $version) are accepted"

# --- the installed game, started through its launcher from / ----------------------
SCREEN_PROBE=$screen_probe VARNOTEL_TEST_RECORDS=$test_build/test-records RECORD_NAME=installed \
  bash "$root/tests/game/play_test.sh" --short "$usr/games/varnotel" ||
  fail "the installed game did not play"

# --- removal: what the manifest lists is all there is ------------------------------
sed "s|^|$dest|" "$build/install_manifest.txt" | xargs -d '\n' rm --
left=$(find "$dest" ! -type d)
[ -z "$left" ] || fail "files the install manifest does not list: $left"
pass "removing what the install manifest lists removes every installed file"

# --- a subproject of another build --------------------------------------------------
mkdir -p "$work/outer"
cat >"$work/outer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(outer LANGUAGES C CXX)
add_subdirectory("$root" varnotel)
EOF
if cmake -S "$work/outer" -B "$work/outer/build" -DVARNOTEL_BENCH=OFF >"$work/outer.log" 2>&1 &&
  cmake --build "$work/outer/build" -j"$jobs" --target varnotel >>"$work/outer.log" 2>&1; then
  [ -f "$work/outer/build/varnotel/game/Resources/Pips.png" ] ||
    fail "as a subproject, the game was built without its resources beside it"
  pass "another project builds the game with add_subdirectory"
else
  tail -n 30 "$work/outer.log" >&2
  fail "another project cannot build the game with add_subdirectory"
fi

[ "$failed" -eq 0 ] || exit 1
echo "install test passed"
