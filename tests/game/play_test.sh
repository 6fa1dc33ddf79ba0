#!/usr/bin/env bash
# Plays the real game in a real window under Xvfb, driven by xdotool and checked
# on screenshots: turning, dropping, pausing, the time limit, the end-of-play
# notice, quitting, and the sound of a drop (through SDL's disk audio driver).
#
# usage: play_test.sh [--short] GAME [SCREENSHOT_OUT]
#   GAME     the built game, or an installed game's launcher (started as it is)
#   --short  only the time limit, a drop and its sound, and Escape: enough to
#            show that a game as installed finds its pictures and sounds
set -euo pipefail

short=""
if [ "${1:-}" = --short ]; then
  short=1
  shift
fi
game=$(realpath --no-symlinks "$1")
shot_out=${2:-}
source "$(dirname "$0")/../support/real_window_session.sh"

start_display
launch_game game "$game" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"

board_bg="0,32,64"
park_pointer() { xdotool mousemove "$(board_x 700)" "$(board_y 20)"; }

# --- the time limit takes a life: the first piece is left in hand ------------
# The life squares stand at x = 30, 40, ... 70 (drawing coordinates), y = 486.
lives=""
count_lives() {
  local n=0 colour
  for colour in $(probe_board "$1" 34 490 44 490 54 490 64 490 74 490); do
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
  [ "$(probe hand pixels "$(cell_x "$col")" "$(cell_y 7)")" != "$board_bg" ]
}
piece_in_cells() {
  local colours
  colours=$(probe drop pixels "$(cell_x "$col")" "$(cell_y 7)" "$(cell_x "$col")" "$(cell_y 6)")
  [[ "$colours" != *"$board_bg"* ]]
}
placed=""
for col in 0 1 2; do
  move_to_cell "$col" 7
  within 30 piece_under_pointer || fail "no piece came to hand"
  drop_piece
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

# end_with_escape: Escape ends the game with status 0.
end_with_escape() {
  quit_with_escape 30 || fail "Escape did not end the game"
  [ "$game_status" -eq 0 ] || fail "Escape ended the game with status $game_status"
  pass "Escape ends the game with status 0"
  echo "1 passed, 0 failed"
  exit 0
}
[ -z "$short" ] || end_with_escape

# --- turning: a fresh piece (its time limit restarted by the drop) -----------
# The piece's first half lies under the pointer; its angle shows in which of
# the four neighbouring cells its second half is drawn: 0 above, 1 right,
# 2 below, 3 left.
move_to_cell 5 3
angle=""
angle_now() {
  local colours i=0 found=() colour
  colours=$(probe angle pixels "$(cell_x 5)" "$(cell_y 2)" "$(cell_x 6)" "$(cell_y 3)" \
    "$(cell_x 5)" "$(cell_y 4)" "$(cell_x 4)" "$(cell_y 3)")
  for colour in $colours; do
    [ "$colour" != "$board_bg" ] && found+=("$i")
    i=$((i + 1))
  done
  if [ ${#found[@]} -eq 1 ]; then angle=${found[0]}; else angle="?"; fi
}
shows_angle() { angle_now; [ "$angle" = "$1" ]; }
# A turn shows within a frame or two; the limit is for a loaded machine.
angle_becomes() { within 5 shows_angle "$1"; }
# One control on one piece: an upright piece, the control turns it clockwise,
# Z turns it back. Each control gets a piece of its own, so that the two turns
# fit well within a piece's time limit (4.8 s) even on a loaded machine.
turn_with() {
  local name=$1
  shift
  angle_becomes 0 || { why="no upright piece came to hand"; return 1; }
  "$@"
  angle_becomes 1 || { why="$name did not turn the piece clockwise"; return 1; }
  xdotool key z
  angle_becomes 0 || { why="Z did not turn the piece back after $name"; return 1; }
}
# Should a piece run out of time while it is being turned, the next one, which
# comes upright, starts again. Should life run out meanwhile (a slow machine
# spends most of a full bar on the steps before), its box is closed and play
# goes on with a full bar.
attempt=0
turning_attempt() {
  attempt=$((attempt + 1))
  if notice_open; then
    close_notice || { why="the box did not close"; return 1; }
  fi
  turn_with "$@" && return 0
  echo "turning with $1, attempt $attempt: $why"
  return 1
}
for control in "X:xdotool key x" "Space:xdotool key space" "the right button:xdotool click 3"; do
  # shellcheck disable=SC2086
  within 90 turning_attempt "${control%%:*}" ${control#*:} || fail "turning: $why"
done
pass "X, Space and the right button turn the piece, Z turns it back"

# --- pause -------------------------------------------------------------------
# Playing, the picture changes every frame (the life bar drains, the countdown
# pulses); paused, it stands still. It is watched for as long as the playing
# picture has just taken to change five times, looked at as often as `within`
# looks: a machine that draws slowly is watched for longer.
last_hash=$(window_hash playing)
changes=0
changed_five_times() {
  local now
  now=$(window_hash playing)
  [ "$now" = "$last_hash" ] || changes=$((changes + 1))
  last_hash=$now
  [ "$changes" -ge 5 ]
}
pace_started=${EPOCHREALTIME/[.,]/}
within 30 changed_five_times || fail "playing, the picture changed only $changes times in 30 s"
pace=$((${EPOCHREALTIME/[.,]/} - pace_started))
# Every capture for that long shows the picture of the first.
still_for_the_pace() {
  local until=$((${EPOCHREALTIME/[.,]/} + pace))
  paused_hash=$(window_hash pause1)
  while [ "${EPOCHREALTIME/[.,]/}" -lt "$until" ]; do
    [ "$(window_hash pause2)" = "$paused_hash" ] || return 1
  done
}
moved_since_pause() { [ "$(window_hash resumed)" != "$paused_hash" ]; }
xdotool key p
within 30 still_for_the_pace || fail "the picture moved while paused"
xdotool key p
within 30 moved_since_pause || fail "P did not resume"
pass "P pauses (the picture stands still for $((pace / 1000)) ms, five changes of play) and P resumes"

if [ -n "$shot_out" ]; then
  convert "$work/resumed.ppm" -crop "${win_w}x$win_h+$win_x+$win_y" +repage "$shot_out"
fi

# --- life runs out: the notice, closed, and play goes on ---------------------
within 150 notice_open || fail "no 'You failed it' box when life ran out"
probe notice pixels 0 0 >/dev/null
close_notice || fail "the box did not close"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended with the notice"
after_notice=$(window_hash after-notice)
moved_after_notice() { [ "$(window_hash after-notice2)" != "$after_notice" ]; }
within 30 moved_after_notice || fail "play did not go on"
pass "the notice appears when life runs out, closes, and play goes on"

# --- Escape ends the game with status 0 --------------------------------------
end_with_escape
