# Shared by the real-window tests: sourced, not run. Starts a display of our
# own and the game in it, and cleans both up on every way out.
#
# After `start_game GAME [ENV=VALUE...]`: $work (a scratch folder), $game_pid,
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
  local _
  for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^Varnotel$' 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start-up"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window named Varnotel"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  win_x=$X
  win_y=$Y
}

# The "You failed it" box: a second top-level window captioned Varnotel, which
# `xdotool search` does not find. Waits up to $1 seconds; prints its id.
wait_for_notice() {
  local main box _
  main=$(printf '0x%x' "$wid")
  for _ in $(seq 1 "$1"); do
    box=$(xwininfo -root -children | awk '/"Varnotel"/ {print $1}' | grep -v -i "^$main$" | head -n1 || true)
    if [ -n "$box" ]; then
      echo "$box"
      return 0
    fi
    sleep 1
  done
  return 1
}

# Waits up to $1 tenths of a second for the game to end and sets $game_status
# to its exit status; fails when it is still running. Not for $(...): the game
# is this shell's child.
wait_for_exit() {
  local _
  game_status=""
  for _ in $(seq 1 "$1"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && return 1
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=""
}
