#!/usr/bin/env bash
# The Windows packages as a player gets them, on Wine, in a Wine prefix of the
# test's own (a fresh Windows):
#   - the executable imports nothing but Windows' own DLLs (objdump -p), and
#     the zip and the installer hold the same game;
#   - the zip holds one folder with varnotel.exe, Resources/ and the notices
#     of everything in it; unpacked into a folder whose name is not ASCII, the
#     game plays (the short play test), started from another working folder;
#   - the installer, run silently (/S), puts the game into Program Files with
#     a Start menu entry and an entry in the list of installed programs; the
#     installed game plays;
#   - its uninstaller, run silently, leaves no file, no folder and no registry
#     key of the game behind.
#
# usage: windows_test.sh ZIP INSTALLER TEST_BUILD
#   ZIP, INSTALLER  the packages (tools/package.sh writes them into the clone's root)
#   TEST_BUILD      a Linux build tree with the tests: the play test's screen
#                   probe, and test-records/, where a failed play keeps what it saw
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: windows_test.sh ZIP INSTALLER TEST_BUILD" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(readlink -f "$1")
installer=$(readlink -f "$2")
test_build=$(readlink -f "$3")
screen_probe=$test_build/tests/support/screen_probe
for package in "$zip" "$installer"; do
  [ -f "$package" ] || { echo "no package at $package: make it with tools/package.sh" >&2; exit 2; }
done
[ -x "$screen_probe" ] || { echo "no screen probe in $3: build the tests there first" >&2; exit 2; }
wine=$root/tools/wine-run.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/varnotel-windows.XXXXXX")
export WINEPREFIX=$work/prefix

cleanup() {
  "$wine" --kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}
pass() { echo "ok: $*"; }

# in_wine PROGRAM ARGS...: runs a Windows program and waits for every program
# of the prefix to end. Installers and uninstallers end before they are done
# (an uninstaller runs again from a copy of itself), and Wine's own programs
# stay a moment after any program: a game started meanwhile would find the
# desktop of a program started without a display, and no window.
in_wine() {
  local status=0
  "$wine" "$@" || status=$?
  "$wine" --wait
  return "$status"
}

# plays NAME EXE: the short play test of the Windows game EXE under Wine,
# started from /.
plays() {
  SCREEN_PROBE=$screen_probe VARNOTEL_TEST_RECORDS=$test_build/test-records RECORD_NAME=$1 \
    GAME_RUNNER=$wine bash "$root/tests/game/play_test.sh" --short "$2"
}

# --- the zip ---------------------------------------------------------------------
name=$(basename "$zip" .zip)
unzip -Z1 "$zip" | sort >"$work/zip-contents"
for path in varnotel.exe Resources/Pips.png Resources/Meter.png Resources/Tavrenmoor.ttf \
  Resources/Tavrenmoor.copyright Resources/Sounds/place.wav Licenses/README.txt Licenses/SDL2.txt \
  Licenses/libpng.txt Licenses/zlib.txt Licenses/FreeType.txt Licenses/builtin-font.txt; do
  grep -qx "$name/$path" "$work/zip-contents" || fail "the zip holds no $name/$path"
done
outside=$(grep -v "^$name/" "$work/zip-contents" || true)
[ -z "$outside" ] || fail "the zip holds more than its one folder: $outside"
pass "the zip holds one folder, $name/, with the game, its resources and its notices"

unpacked="$work/Spiele für Jörg – ゲーム"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
exe=$unpacked/$name/varnotel.exe

# --- the executable needs only Windows' own DLLs -----------------------------------
windows_dlls="advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32
  shlwapi ucrtbase user32 uuid version winmm ws2_32 dinput8 dwmapi hid uxtheme"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "objdump read no imports from varnotel.exe"
for dll in $imports; do
  case " $(echo $windows_dlls) " in
    *" ${dll%.dll} "*) ;;
    *) fail "varnotel.exe imports $dll, which is not one of Windows' own DLLs" ;;
  esac
done
pass "varnotel.exe imports only Windows' own DLLs: $(echo $imports)"
grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" ||
  fail "varnotel.exe is not a program of the Windows desktop (it would open a console)"
# Explorer and the taskbar show its icon and its version: resources of the
# types icon (3), icon group (14) and version (16), the version's strings
# in UTF-16.
resource_types=$(sed -n 's/^[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' <<<"$headers" | tr '\n' ' ')
for type in 3 e 10; do
  [[ " $resource_types" == *" $type "* ]] || fail "varnotel.exe has no resource of type 0x$type ($resource_types)"
done
version=${name#varnotel-}
version=${version%-win64}
strings -el "$exe" >"$work/strings"
for text in "$version" Varnotel varnotel.exe; do
  grep -qx "$text" "$work/strings" || fail "varnotel.exe's version information does not hold $text"
done
pass "varnotel.exe is a desktop program with its icon and its version ($version)"

"$wine" --init
plays zip "$exe" || fail "the game unpacked from the zip into \"$unpacked\" did not play"

# --- the installer ---------------------------------------------------------------------
# What the prefix holds before: afterwards nothing more of the game may be left.
prefix_files() {
  find "$WINEPREFIX/drive_c" \( -path '*/users/*/Temp' -o -path '*/windows/temp' \) -prune -o -print |
    sed "s|^$WINEPREFIX/||" | sort
}
# The registry's lines that name the game (the games run from the zip may
# have left some of Wine's own already).
registry_mentions() { grep -ih varnotel "$WINEPREFIX"/*.reg 2>/dev/null | sort -u || true; }
prefix_files >"$work/before"
registry_mentions >"$work/registry-before"

in_wine "$installer" /S || fail "the installer ended with status $?"
installed="$WINEPREFIX/drive_c/Program Files/Varnotel"
for path in varnotel.exe Resources/Pips.png Resources/Sounds/place.wav Licenses/README.txt \
  Uninstall.exe; do
  [ -f "$installed/$path" ] || fail "nothing installed at Program Files/Varnotel/$path"
done
cmp -s "$installed/varnotel.exe" "$exe" || fail "the installer's varnotel.exe is not the zip's"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/*' -iname 'Varnotel.lnk' | head -n1)
[ -n "$shortcut" ] || fail "no Start menu entry Varnotel"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnotel'
in_wine reg query "$uninstall_key" >"$work/uninstall-key" 2>&1 ||
  fail "the game is not in the list of installed programs ($uninstall_key)"
grep -q "DisplayName.*Varnotel" "$work/uninstall-key" || fail "the list of installed programs names no Varnotel"
grep -q "UninstallString" "$work/uninstall-key" || fail "the list of installed programs has no uninstaller"
pass "the installer runs silently: Program Files/Varnotel, a Start menu entry, the list of installed programs"

plays installed "$installed/varnotel.exe" || fail "the installed game did not play"

# --- the uninstaller -----------------------------------------------------------------
in_wine "$installed/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
prefix_files >"$work/after"
left=$(comm -13 "$work/before" "$work/after" | grep -i 'varnotel\|Program Files/Varnotel' || true)
[ -z "$left" ] || fail "the uninstaller left: $left"
[ ! -e "$installed" ] || fail "the uninstaller left Program Files/Varnotel"
registry_mentions >"$work/registry-after"
left=$(comm -13 "$work/registry-before" "$work/registry-after")
[ -z "$left" ] || fail "the registry still names the game after the uninstall: $left"
pass "the uninstaller leaves no file, folder or registry key of the game"

echo "1 passed, 0 failed"
