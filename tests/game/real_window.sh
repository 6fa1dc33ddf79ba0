# Shared by the real-window tests: sourced, not run. Starts a display of our
# own and the game in it, and cleans both up on every way out.
#
# After `start_game GAME [ENV=VALUE...]`: $work (the records folder), $game_pid,
# $wid (the game window), $win_x and $win_y (its top-left corner on screen).

source "$(dirname "${BASH_SOURCE[0]}")/../support/real_window_session.sh"

# A display of our own.
start_display() {
  start_xvfb 1024 768 || fail "no Xvfb display could be started"
}

start_game() {
  local game=$1
  shift
  start_display
  # The sanitizers' leak check would also report the X and audio libraries'
  # own allocations at exit; these tests are about behaviour.
  env "$@" ASAN_OPTIONS=detect_leaks=0 "$game" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  wid=""
  within 60 game_window_found || fail "no window named Varnotel within a minute"
  [ -n "$wid" ] || fail "the game ended at start-up"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_x=$X
  win_y=$Y
}

# The "You failed it" box: a second top-level window captioned Varnotel, which
# `xdotool search` does not find. Sets $box to its id, or empty.
notice_box() {
  local main
  main=$(printf '0x%x' "$wid")
  box=$(xwininfo -root -children | awk '/"Varnotel"/ {print $1}' | grep -v -i "^$main$" | head -n1 || true)
}
notice_open() { notice_box; [ -n "$box" ]; }
notice_closed() { notice_box; [ -z "$box" ]; }

# wait_for_exit SECONDS: waits for the game to end and sets $game_status to its
# exit status; fails when it is still running. Not for $(...): the game is this
# shell's child.
wait_for_exit() {
  game_status=""
  within "$1" game_ended || return 1
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=""
}
