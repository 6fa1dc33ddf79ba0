#!/usr/bin/env bash
# A signal ends the game at once with status 0 even while the "You failed it"
# box, with its own event loop, is open. The box comes when life runs out,
# about a minute into a game left alone.
#
# usage: notice_signal_test.sh GAME_BINARY SIGNAL
set -euo pipefail
game=$(readlink -f "$1")
signal=$2
. "$(dirname "$0")/real_window.sh"

# A background job inherits SIGINT ignored; give the game the default back.
start_game "$game" --default-signal=INT SDL_AUDIODRIVER=dummy
wait_for_notice 100 >/dev/null || fail "no 'You failed it' box when life ran out"
kill "-$signal" "$game_pid"
wait_for_exit 30 || fail "SIG$signal did not end the game while the notice was open"
[ "$game_status" -eq 0 ] || fail "SIG$signal ended the game with status $game_status"
pass "SIG$signal ends the game at once with status 0 while the notice is open"
echo "1 passed, 0 failed"
