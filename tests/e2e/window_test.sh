#!/usr/bin/env bash
# The built game in a real X window under Xvfb, driven with xdotool and
# checked on screenshots: the window's name, size and place, the clear colour
# of its first frames, and every way the game ends: Escape, the close box,
# SIGTERM and SIGINT with status 0, SIGHUP as a hangup, each leaving no window
# behind, and no display with one line on stderr and status 1.
#
# usage: window_test.sh GAME_BINARY SEND_CLOSE_BINARY
set -uo pipefail

game=$(readlink -f "$1")
send_close=$(readlink -f "$2")
source "$(dirname "$0")/../support/real_window_session.sh"

# The leak check stays on: what libraries below SDL keep to the end, the
# sanitizer build of the game suppresses itself; its own leaks count.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER LSAN_OPTIONS

# --- no display: one line on stderr, status 1 ---------------------------------
env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$game" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
[ "$status" -eq 1 ] || fail "without a display the game ended with status $status, not 1"
lines=$(wc -l <"$work/nodisplay.err")
[ "$lines" -eq 1 ] || fail "without a display the game wrote $lines lines on stderr, not 1"
grep -q "no display" "$work/nodisplay.err" || fail "the line does not name the cause: $(cat "$work/nodisplay.err")"
pass "without a display: status 1 and one line: $(cat "$work/nodisplay.err")"
rm -f "$work/nodisplay.err"

# --- a display of our own: Xvfb picks a free number and tells it ---------------
screen_w=1024
screen_h=768
start_xvfb "$screen_w" "$screen_h"
[ -n "$xvfb_pid" ] || fail "no Xvfb display could be started"

# launch NAME [env arguments...]: starts the game and waits for its window.
launch() {
  local name=$1
  shift
  env "$@" "$game" >"$work/$name.out" 2>"$work/$name.err" &
  game_pid=$!
  wid=""
  within 60 game_window_found || fail "$name: no window named Varnotel within a minute"
  [ -n "$wid" ] || fail "$name: the game ended before its window opened"
}

# ended NAME WHAT: waits up to 30 s for the game to end; sets `status`. Its
# window must be gone a second later.
ended() {
  within 30 game_ended || fail "$1: $2 did not end the game within 30 s"
  wait "$game_pid"
  status=$?
  game_pid=""
  within 1 no_varnotel_window || fail "$1: a window captioned Varnotel outlived the game"
}

# --- the window: name, client area, place, and the clear colour ---------------
launch window
info=$(xwininfo -id "$wid")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
[ "$width" = 800 ] && [ "$height" = 600 ] || fail "the client area is ${width}x${height}, not 800x600"
pass "a window named Varnotel with an 800x600 client area"
[ "$left" = $(((screen_w - 800) / 2)) ] && [ "$top" = $(((screen_h - 600) / 2)) ] ||
  fail "the window stands at ($left, $top), not centred"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
grep -q "minimum size: 800 by 600" <<<"$hints" && grep -q "maximum size: 800 by 600" <<<"$hints" ||
  fail "the window can be resized: $hints"
pass "centred on the screen and not resizable"

# Points of the window where nothing but the clear colour is drawn: the
# corners, the strip right of the board and the gap below the previews.
clear_colour="25,50,100"
points="4,4 795,4 4,595 795,595 480,16 560,500"
clear_at_corner() { [ "$(probe window pixels $((left + 4)) $((top + 4)))" = "$clear_colour" ]; }
within 30 clear_at_corner || fail "the window's corner never showed the clear colour $clear_colour"
probe_points=()
for point in $points; do probe_points+=($((left + ${point%,*})) $((top + ${point#*,}))); done
seen=($(probe window pixels "${probe_points[@]}"))
i=0
for point in $points; do
  [ "${seen[$i]}" = "$clear_colour" ] ||
    fail "the window at ($point) shows ${seen[$i]}, not the clear colour $clear_colour"
  i=$((i + 1))
done
pass "the frame shows the clear colour $clear_colour at $(wc -w <<<"$points") points"

xdotool keydown Escape
ended window "holding Escape"
xdotool keyup Escape
[ "$status" -eq 0 ] || fail "Escape ended the game with status $status"
pass "holding Escape ends the game with status 0"
[ -s "$work/window.err" ] && fail "the game wrote on stderr while running without a sound device"
pass "on the default sound device (on a machine without one: silence) it wrote nothing on stderr"

# --- the close box, and signals, end it as Escape does ---------------------------
launch close
"$send_close" "$wid" || fail "the close request could not be sent"
ended close "the close box"
[ "$status" -eq 0 ] || fail "the close box ended the game with status $status"
pass "the close box ends the game with status 0"

launch sigterm SDL_AUDIODRIVER=dummy
kill -TERM "$game_pid"
ended sigterm SIGTERM
[ "$status" -eq 0 ] || fail "SIGTERM ended the game with status $status"
pass "with SDL_AUDIODRIVER=dummy it runs, and SIGTERM ends it with status 0"

# A shell starts background jobs with SIGINT ignored; from a terminal it is not.
launch sigint --default-signal=INT SDL_AUDIODRIVER=dummy
kill -INT "$game_pid"
ended sigint SIGINT
[ "$status" -eq 0 ] || fail "SIGINT ended the game with status $status"
pass "SIGINT ends it with status 0"

launch sighup SDL_AUDIODRIVER=dummy
kill -HUP "$game_pid"
ended sighup SIGHUP
[ "$status" -eq $((128 + 1)) ] || fail "SIGHUP ended the game with status $status, not as a hangup"
pass "SIGHUP ends it as a hangup ends a program"

echo "e2e window: all passed"
