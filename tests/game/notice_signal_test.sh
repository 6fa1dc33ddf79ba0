#!/usr/bin/env bash
# A signal sent to the game's process alone (as a desktop's "end process" or a
# `kill` sends it) ends the game even while the "You failed it" box, with its
# own event loop, is open, and leaves nothing behind: none of the processes the
# game had started (SDL shows the box from one of its own) and no window
# captioned Varnotel. SIGTERM and SIGINT end it with status 0, as Escape would;
# SIGHUP ends it as a hangup ends a program. The box comes when life runs out,
# about a minute into a game left alone.
#
# usage: notice_signal_test.sh GAME_BINARY SIGNAL
set -euo pipefail
game=$(readlink -f "$1")
signal=$2
RECORD_NAME=$signal
source "$(dirname "$0")/../support/real_window_session.sh"

start_display
# A background job inherits SIGINT ignored; give the game the default back.
launch_game game "$game" --default-signal=INT SDL_AUDIODRIVER=dummy
within 150 notice_open || fail "no 'You failed it' box when life ran out"
probe notice pixels 0 0 >/dev/null
game_children=$(pgrep -P "$game_pid" | tr '\n' ' ' || true)
echo "the game's processes while the box is open: $game_pid, children: ${game_children:-none}"

kill "-$signal" "$game_pid"
wait_for_exit 30 || fail "SIG$signal did not end the game while the notice was open"
case $signal in
  HUP) expected=$((128 + 1)) ;;
  *) expected=0 ;;
esac
[ "$game_status" -eq "$expected" ] ||
  fail "SIG$signal ended the game with status $game_status, not $expected"

# A process counts as gone once it is a zombie: init may be slow to reap it.
none_alive() {
  local pid state
  for pid in $game_children; do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ] && return 1
  done
  return 0
}
within 1 none_alive || fail "a process the game started outlived it by a second: $game_children"
if ! within 1 no_varnotel_window; then
  probe leftover pixels 0 0 >/dev/null || true
  fail "a window captioned Varnotel outlived the game by a second"
fi
pass "SIG$signal ends the game with status $game_status while the notice is open, and leaves no process and no window"
echo "1 passed, 0 failed"
