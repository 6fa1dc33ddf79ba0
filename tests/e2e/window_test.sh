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

# The leak check stays on, as the game's own build sets it.
unset SDL_VIDEODRIVER SDL_AUDIODRIVER LSAN_OPTIONS

# --- no display: one line on stderr, status 1 ---------------------------------
fails_to_start "without a display" "$game" "no display" -u DISPLAY -u WAYLAND_DISPLAY

# --- a display of our own: Xvfb picks a free number and tells it ---------------
start_display

# ended NAME WHAT: waits up to 30 s for the game to end; sets `game_status`.
# Its window must be gone a second later.
ended() {
  wait_for_exit 30 || fail "$1: $2 did not end the game within 30 s"
  within 1 no_varnotel_window || fail "$1: a window captioned Varnotel outlived the game"
}

# --- the window: name, client area, place, and the clear colour ---------------
launch_game window "$game"
[ "$win_w" = 800 ] && [ "$win_h" = 600 ] || fail "the client area is ${win_w}x${win_h}, not 800x600"
pass "a window named Varnotel with an 800x600 client area"
[ "$win_x" = $(((screen_w - 800) / 2)) ] && [ "$win_y" = $(((screen_h - 600) / 2)) ] ||
  fail "the window stands at ($win_x, $win_y), not centred"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
grep -q "minimum size: 800 by 600" <<<"$hints" && grep -q "maximum size: 800 by 600" <<<"$hints" ||
  fail "the window can be resized: $hints"
pass "centred on the screen and not resizable"

# Points of the window where nothing but the clear colour is drawn: the
# corners, the strip right of the board and the gap below the previews.
clear_colour="25,50,100"
points="4,4 795,4 4,595 795,595 480,16 560,500"
clear_at_corner() { [ "$(probe window pixels $((win_x + 4)) $((win_y + 4)))" = "$clear_colour" ]; }
within 30 clear_at_corner || fail "the window's corner never showed the clear colour $clear_colour"
probe_points=()
for point in $points; do probe_points+=($((win_x + ${point%,*})) $((win_y + ${point#*,}))); done
seen=($(probe window pixels "${probe_points[@]}"))
i=0
for point in $points; do
  [ "${seen[$i]}" = "$clear_colour" ] ||
    fail "the window at ($point) shows ${seen[$i]}, not the clear colour $clear_colour"
  i=$((i + 1))
done
pass "the frame shows the clear colour $clear_colour at $(wc -w <<<"$points") points"

quit_with_escape 30 || fail "window: holding Escape did not end the game within 30 s"
within 1 no_varnotel_window || fail "window: a window captioned Varnotel outlived the game"
[ "$game_status" -eq 0 ] || fail "Escape ended the game with status $game_status"
pass "holding Escape ends the game with status 0"
[ -s "$work/window.err" ] && fail "the game wrote on stderr while running without a sound device"
pass "on the default sound device (on a machine without one: silence) it wrote nothing on stderr"

# --- the close box, and signals, end it as Escape does ---------------------------
launch_game close "$game"
"$send_close" "$wid" || fail "the close request could not be sent"
ended close "the close box"
[ "$game_status" -eq 0 ] || fail "the close box ended the game with status $game_status"
pass "the close box ends the game with status 0"

launch_game sigterm "$game" SDL_AUDIODRIVER=dummy
kill -TERM "$game_pid"
ended sigterm SIGTERM
[ "$game_status" -eq 0 ] || fail "SIGTERM ended the game with status $game_status"
pass "with SDL_AUDIODRIVER=dummy it runs, and SIGTERM ends it with status 0"

# A shell starts background jobs with SIGINT ignored; from a terminal it is not.
launch_game sigint "$game" --default-signal=INT SDL_AUDIODRIVER=dummy
kill -INT "$game_pid"
ended sigint SIGINT
[ "$game_status" -eq 0 ] || fail "SIGINT ended the game with status $game_status"
pass "SIGINT ends it with status 0"

launch_game sighup "$game" SDL_AUDIODRIVER=dummy
kill -HUP "$game_pid"
ended sighup SIGHUP
[ "$game_status" -eq $((128 + 1)) ] || fail "SIGHUP ended the game with status $game_status, not as a hangup"
pass "SIGHUP ends it as a hangup ends a program"

echo "e2e window: all passed"
