#!/usr/bin/env bash
# Plays the real game in a real window under Xvfb, driven by xdotool and checked
# on screenshots: turning, dropping, pausing, the time limit, the end-of-play
# notice, quitting, and the sound of a drop (through SDL's disk audio driver).
#
# usage: play_test.sh GAME_BINARY [SCREENSHOT_OUT]
set -euo pipefail

game=$(readlink -f "$1")
shot_out=${2:-}
. "$(dirname "$0")/real_window.sh"

start_game "$game" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

# Screen position of a point given in the game's drawing coordinates (origin (32, 32)).
sx() { echo $((win_x + 32 + $1)); }
sy() { echo $((win_y + 32 + $1)); }
cell_x() { sx $((54 * $1 + 27)); }
cell_y() { sy $((54 * $1 + 27)); }

# The colours at points given in the game's drawing coordinates, from one
# capture kept as NAME: probe_at NAME X Y [X Y ...].
probe_at() {
  local name=$1 args=() i
  shift
  for ((i = 1; i < $#; i += 2)); do
    args+=("$(sx "${!i}")")
    local j=$((i + 1))
    args+=("$(sy "${!j}")")
  done
  probe "$name" pixels "${args[@]}"
}
# A checksum of the window's picture, from one capture kept as NAME.
window_hash() { probe "$1" hash "$win_x" "$win_y" 800 600; }
board_bg="0,32,64"

move_to_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")"; }
# Press and release at once: the game sees a click that came and went between
# two of its updates.
click() { xdotool click 1; }
park_pointer() { xdotool mousemove "$(sx 700)" "$(sy 20)"; }

# --- the time limit takes a life: the first piece is left in hand ------------
# The life squares stand at x = 30, 40, ... 70 (drawing coordinates), y = 486.
lives=""
count_lives() {
  local n=0 colour
  for colour in $(probe_at "$1" 34 490 44 490 54 490 64 490 74 490); do
    [ "$colour" = "255,255,255" ] && n=$((n + 1))
  done
  lives=$n
}
count_lives lives-before
[ "$lives" -eq 5 ] || fail "five life squares at the start, not $lives"
# The first piece runs out of time after 300 ticks, 4.8 seconds of play. A
# later screenshot may find more squares gone; any fewer than five shows it.
life_lost() { count_lives lives-after; [ "$lives" -lt 5 ]; }
within 60 life_lost || fail "a piece left in hand for a minute kept every life"
pass "a piece left in hand past its time limit takes away a life square ($lives left)"

# --- dropping: the piece goes into the two cells under the ghost -------------
# A double vanishes at once; on an empty board only a double can, so try again
# elsewhere in that (rare) case, or when the piece ran out of time meanwhile.
piece_under_pointer() {
  [ "$(probe_at hand "$((54 * col + 27))" $((54 * 7 + 27)))" != "$board_bg" ]
}
piece_in_cells() {
  local colours
  colours=$(probe_at drop "$((54 * col + 27))" $((54 * 7 + 27)) "$((54 * col + 27))" $((54 * 6 + 27)))
  [[ "$colours" != *"$board_bg"* ]]
}
placed=""
for col in 0 1 2; do
  move_to_cell "$col" 7
  within 30 piece_under_pointer || fail "no piece came to hand"
  click
  park_pointer
  if within 5 piece_in_cells; then
    placed=$col
    break
  fi
done
[ -n "$placed" ] || fail "no drop left a piece in the cells under the ghost"
pass "a click puts the piece into the two cells under the ghost (column $placed)"

drop_heard() { [ "$(tr -d '\000' <"$work/audio.raw" | wc -c)" -gt 0 ]; }
within 30 drop_heard || fail "the drop made no sound"
pass "the drop left a non-silent recording"

# --- turning: a fresh piece (its time limit restarted by the drop) -----------
# The piece's first half lies under the pointer; its angle shows in which of
# the four neighbouring cells its second half is drawn: 0 above, 1 right,
# 2 below, 3 left.
move_to_cell 5 3
px=$(cell_x 5)
py=$(cell_y 3)
angle=""
angle_now() {
  local colours i=0 found=() colour
  colours=$(probe angle pixels "$px" $((py - 54)) $((px + 54)) "$py" "$px" $((py + 54)) $((px - 54)) "$py")
  for colour in $colours; do
    [ "$colour" != "$board_bg" ] && found+=("$i")
    i=$((i + 1))
  done
  if [ ${#found[@]} -eq 1 ]; then angle=${found[0]}; else angle="?"; fi
}
shows_angle() { angle_now; [ "$angle" = "$1" ]; }
# A turn shows within a frame or two; the limit is for a loaded machine.
angle_becomes() { within 5 shows_angle "$1"; }
turn_and_back() {
  angle_becomes 1 || { echo "$1 did not turn the piece clockwise"; return 1; }
  xdotool key z
  angle_becomes 0 || { echo "Z did not turn the piece back after $1"; return 1; }
}
turning() {
  angle_becomes 0 || { echo "no upright piece came to hand"; return 1; }
  xdotool key x
  turn_and_back "X" || return 1
  xdotool key space
  turn_and_back "Space" || return 1
  xdotool click 3
  turn_and_back "the right button"
}
# Should a piece run out of time while it is being turned, the next one, which
# comes upright, starts again.
attempt=0
turning_attempt() {
  attempt=$((attempt + 1))
  why=$(turning) && return 0
  echo "turning, attempt $attempt: $why"
  return 1
}
within 90 turning_attempt || fail "turning: $why"
pass "X, Space and the right button turn the piece, Z turns it back"

# --- pause -------------------------------------------------------------------
# Playing, the picture changes every frame (the life bar drains, the countdown
# pulses); paused, it stands still for a whole second.
still_for_a_second() {
  paused_hash=$(window_hash pause1)
  sleep 1
  [ "$(window_hash pause2)" = "$paused_hash" ]
}
moved_since_pause() { [ "$(window_hash resumed)" != "$paused_hash" ]; }
xdotool key p
within 30 still_for_a_second || fail "the picture moved while paused"
xdotool key p
within 30 moved_since_pause || fail "P did not resume"
pass "P pauses (the picture stands still) and P resumes"

if [ -n "$shot_out" ]; then
  convert "$work/resumed.ppm" -crop "800x600+$win_x+$win_y" +repage "$shot_out"
fi

# --- life runs out: the notice, closed, and play goes on ---------------------
within 150 notice_open || fail "no 'You failed it' box when life ran out"
probe notice pixels 0 0 >/dev/null
xdotool key --window "$box" Return
within 30 notice_closed || fail "the box did not close"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended with the notice"
after_notice=$(window_hash after-notice)
moved_after_notice() { [ "$(window_hash after-notice2)" != "$after_notice" ]; }
within 30 moved_after_notice || fail "play did not go on"
pass "the notice appears when life runs out, closes, and play goes on"

# --- Escape ends the game with status 0 --------------------------------------
xdotool keydown Escape
wait_for_exit 30 || fail "Escape did not end the game"
xdotool keyup Escape
[ "$game_status" -eq 0 ] || fail "Escape ended the game with status $game_status"
pass "Escape ends the game with status 0"
echo "1 passed, 0 failed"
