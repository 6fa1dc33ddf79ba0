#!/usr/bin/env bash
# The Windows game on a broken install, under Wine on Xvfb: a program started
# from Explorer has no stderr anyone reads, so the one line that says why the
# game cannot start is shown once in a box captioned Varnotel as well; closed
# with Return, the game ends with status 1, and the same line is on stderr.
#
# usage: windows_startup_error_test.sh GAME_EXE   (GAME_RUNNER names tools/wine-run.sh)
set -uo pipefail

game=$(readlink -f "$1")
source "$(dirname "$0")/../support/real_window_session.sh"
[ -n "${GAME_RUNNER:-}" ] || fail "GAME_RUNNER must name the runner of the Windows game"

# The game's folder without its tile strip.
copy=$work/broken
mkdir -p "$copy"
cp "$game" "$copy/"
cp -r "$(dirname "$game")/Resources" "$copy/"
rm "$copy/Resources/Pips.png"

start_display
(cd / && exec env SDL_AUDIODRIVER=dummy "$GAME_RUNNER" "$copy/$(basename "$game")") \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

# The game's own window is never shown: only the box is on the screen.
box=""
box_shown() {
  box=$(xdotool search --onlyvisible --name '^Varnotel$' 2>/dev/null | head -n1)
  [ -n "$box" ] || game_ended
}
within 60 box_shown || fail "no box captioned Varnotel within a minute"
[ -n "$box" ] || fail "the game ended without showing a box"
line_written() { grep -q "cannot read the tile strip Resources/Pips.png" "$work/game.err"; }
within 30 line_written || fail "the line is not on stderr: $(cat "$work/game.err")"
probe box pixels 0 0 >/dev/null
pass "a box captioned Varnotel shows the start-up error, and stderr has the line"

xdotool key --window "$box" Return
wait_for_exit 30 || fail "the game did not end when its box was closed"
[ "$game_status" -eq 1 ] || fail "the game ended with status $game_status, not 1"
lines=$(grep -c "^varnotel: " "$work/game.err")
[ "$lines" -eq 1 ] || fail "stderr has $lines lines of the game's, not 1: $(cat "$work/game.err")"
no_box() { [ -z "$(xdotool search --onlyvisible --name '^Varnotel$' 2>/dev/null)" ]; }
within 30 no_box || fail "a box captioned Varnotel is still on the screen"
pass "closed with Return, the box goes and the game ends with status 1"
echo "1 passed, 0 failed"
