#!/usr/bin/env bash
# Escape held down in another program's window while the focus comes to the
# game (as when a dialog closed with Escape hands the focus back): the game
# plays on, however long the key stays down, and quits once Escape is
# released and pressed again in its own window. Under a window manager
# (openbox), driven with xdotool. The other program is xmessage; for the
# Windows game, run through $GAME_RUNNER (Wine), it is a Windows program too,
# Wine's Notepad: Windows knows which keys are down whichever of its programs
# they went to, as Wine does for its own programs only.
#
# usage: held_escape_test.sh GAME_BINARY
set -uo pipefail

game=$(readlink -f "$1")
source "$(dirname "$0")/../support/real_window_session.sh"
unset SDL_VIDEODRIVER

start_display
openbox >"$work/openbox.out" 2>"$work/openbox.log" &
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
within 60 wm_running || fail "openbox did not take the display"

launch_game game "$game" SDL_AUDIODRIVER=dummy
if [ -n "${GAME_RUNNER:-}" ]; then
  other_name=Notepad
  other_class='^notepad\.exe$'
  "$GAME_RUNNER" notepad >"$work/other.out" 2>&1 &
else
  other_name=xmessage
  other_class='^other$'
  xmessage -name other "another program" >"$work/other.out" 2>&1 &
fi
session_pids="$session_pids $!"
other=""
other_found() {
  other=$(xdotool search --onlyvisible --classname "$other_class" 2>/dev/null | head -n1)
  [ -n "$other" ]
}
within 60 other_found || fail "the $other_name window never came"

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
xdotool windowactivate "$other" 2>/dev/null
within 30 active_is "$other" || fail "$other_name never got the focus"
escape_held() { xdotool keydown Escape; }
escape_held
xdotool windowactivate "$wid" 2>/dev/null
within 30 active_is "$wid" || fail "the game never got the focus back"
read_window_place
pass "Escape held in $other_name while the focus came to the game"

# The game's picture changes every frame while it plays (the life bar drains).
# Sixty changes are at least a second of play with the key down: past SDL's
# replay of the keys it finds held, and into the server's key repeat.
last_hash=$(window_hash playing)
changes=0
played_on_or_ended() {
  game_ended && return 0
  local now
  now=$(window_hash playing)
  [ "$now" = "$last_hash" ] || changes=$((changes + 1))
  last_hash=$now
  [ "$changes" -ge 60 ]
}
within 120 played_on_or_ended || { xdotool keyup Escape; fail "the picture changed only $changes times"; }
game_ended && { xdotool keyup Escape; fail "the game quit on Escape held down in another window"; }
xdotool keyup Escape
pass "the game played on through $changes frames with Escape held since before the focus came"

quit_with_escape 30 || fail "Escape pressed in the game's window did not end it"
[ "$game_status" -eq 0 ] || fail "Escape ended the game with status $game_status"
pass "Escape released and pressed again in the game ends it with status 0"
echo "1 passed, 0 failed"
