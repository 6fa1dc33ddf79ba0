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
sleep 0.2

# Screen position of a point given in the game's drawing coordinates (origin (32, 32)).
sx() { echo $((win_x + 32 + $1)); }
sy() { echo $((win_y + 32 + $1)); }
cell_x() { sx $((54 * $1 + 27)); }
cell_y() { sy $((54 * $1 + 27)); }

shot() { import -window root "$work/$1.png"; }
# The colour at a screen pixel of a screenshot, as "r,g,b".
pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n1 |
    sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
# A region of a screenshot as a checksum, to tell whether two pictures agree.
region() { convert "$work/$1.png" -crop "$2" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
board_bg="0,32,64"

move_to_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")"; }
click() {
  xdotool mousedown 1
  sleep 0.1  # held across several ticks, or the game does not see it
  xdotool mouseup 1
}
park_pointer() { xdotool mousemove "$(sx 700)" "$(sy 20)"; }

# --- the time limit takes a life: the first piece is left in hand ------------
# The life squares stand at x = 30, 40, ... 70 (drawing coordinates), y = 486.
count_lives() {
  local n=0 i
  for i in 1 2 3 4 5; do
    [ "$(pixel "$1" "$(sx $((24 + 10 * i)))" "$(sy 490)")" = "255,255,255" ] && n=$((n + 1))
  done
  echo "$n"
}
shot lives-before
[ "$(count_lives lives-before)" -eq 5 ] || fail "five life squares at the start"
lost=""
for _ in $(seq 1 40); do
  sleep 0.25
  shot lives-after
  if [ "$(count_lives lives-after)" -eq 4 ]; then
    lost=yes
    break
  fi
done
[ -n "$lost" ] || fail "a piece left in hand for ten seconds kept every life"
pass "a piece left in hand past its time limit takes away a life square"
sleep 0.6  # the next piece comes to hand

# --- dropping: the piece goes into the two cells under the ghost -------------
# A double vanishes at once; on an empty board only a double can, so try again
# elsewhere in that (rare) case.
placed=""
for col in 0 1 2; do
  move_to_cell "$col" 7
  sleep 0.2
  click
  park_pointer
  sleep 0.4
  shot drop
  first=$(pixel drop "$(cell_x "$col")" "$(cell_y 7)")
  second=$(pixel drop "$(cell_x "$col")" "$(cell_y 6)")
  if [ "$first" != "$board_bg" ] && [ "$second" != "$board_bg" ]; then
    placed=$col
    break
  fi
done
[ -n "$placed" ] || fail "no drop left a piece in the cells under the ghost"
pass "a click puts the piece into the two cells under the ghost (column $placed)"

[ "$(tr -d '\000' <"$work/audio.raw" | wc -c)" -gt 0 ] || fail "the drop made no sound"
pass "the drop left a non-silent recording"

# --- turning: a fresh piece (its time limit restarted by the drop) -----------
# The piece's first half lies under the pointer; its angle shows in which of
# the four neighbouring cells its second half is drawn: 0 above, 1 right,
# 2 below, 3 left.
move_to_cell 5 3
px=$(cell_x 5)
py=$(cell_y 3)
angle_now() {
  import -window root "$work/angle.png"
  local probes i=0 found=() p
  probes=$(convert "$work/angle.png" -depth 8 -format \
    "%[pixel:p{$px,$((py - 54))}] %[pixel:p{$((px + 54)),$py}] %[pixel:p{$px,$((py + 54))}] %[pixel:p{$((px - 54)),$py}]" info:)
  for p in $probes; do
    [ "$p" != "srgb($board_bg)" ] && found+=("$i")
    i=$((i + 1))
  done
  if [ ${#found[@]} -eq 1 ]; then echo "${found[0]}"; else echo "?"; fi
}
# Waits (up to two seconds, for a loaded machine) for the piece to show an angle.
angle_becomes() {
  local i
  for i in $(seq 1 20); do
    [ "$(angle_now)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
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
# The checks take a few seconds; on a loaded machine the piece may run out of
# time meanwhile, so a second and third piece may try again.
turned=""
for attempt in 1 2 3; do
  if why=$(turning); then
    turned=yes
    break
  fi
  echo "turning, attempt $attempt: $why"
done
[ -n "$turned" ] || fail "turning: $why"
pass "X, Space and the right button turn the piece, Z turns it back"

# --- pause -------------------------------------------------------------------
xdotool key p
sleep 0.3
shot pause1
sleep 1
shot pause2
window="800x600+$win_x+$win_y"
[ "$(region pause1 "$window")" = "$(region pause2 "$window")" ] || fail "the picture moved while paused"
xdotool key p
sleep 1
shot resumed
[ "$(region pause2 "$window")" != "$(region resumed "$window")" ] || fail "P did not resume"
pass "P pauses (the picture stands still) and P resumes"

if [ -n "$shot_out" ]; then
  convert "$work/resumed.png" -crop "$window" +repage "$shot_out"
fi

# --- life runs out: the notice, closed, and play goes on ---------------------
box=$(wait_for_notice 90) || fail "no 'You failed it' box when life ran out"
xdotool key --window "$box" Return
sleep 0.5
xwininfo -root -children | grep -q "^ *$box " && fail "the box did not close"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended with the notice"
shot after-notice
sleep 0.5
shot after-notice2
[ "$(region after-notice "$window")" != "$(region after-notice2 "$window")" ] || fail "play did not go on"
pass "the notice appears when life runs out, closes, and play goes on"

# --- Escape ends the game with status 0 --------------------------------------
xdotool keydown Escape
wait_for_exit 50 || fail "Escape did not end the game"
xdotool keyup Escape
[ "$game_status" -eq 0 ] || fail "Escape ended the game with status $game_status"
pass "Escape ends the game with status 0"
echo "1 passed, 0 failed"
