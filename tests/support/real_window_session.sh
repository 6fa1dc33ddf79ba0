# Sourced by the real-window tests, not run: a folder for the test's records
# ($work: its screenshots, the game's output and stderr, its audio), clean-up
# of the game ($game_pid, with every process it started) and of the display
# ($xvfb_pid) on every way out, fail and pass, waits for a condition against a
# deadline, screen probes, and an Xvfb display of our own.
#
# The records folder is made under $VARNOTEL_TEST_RECORDS (CTest names a folder
# of the build tree), removed when the test passes and kept when it fails; the
# failure line names it. KEEP_WORK=1 keeps it after a pass too. The screen is
# read with $SCREEN_PROBE (tests/support/ScreenProbe.c).

records_root=${VARNOTEL_TEST_RECORDS:-${TMPDIR:-/tmp}}
mkdir -p "$records_root"
work=$(mktemp -d "$records_root/$(basename "$0" .sh)${RECORD_NAME:+-$RECORD_NAME}.XXXXXX")
xvfb_pid=""
game_pid=""

# end_game: kills the game, and first every process it started (and those in
# $game_children, listed by a test while the game ran), so that none outlives
# a failed test.
game_children=""
end_game() {
  local child
  # Listed children are killed only while they still run the game's program:
  # a number may have gone to another process since.
  for child in $game_children; do
    [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "${game:-}" ] && kill -KILL "$child" 2>/dev/null
  done
  [ -n "$game_pid" ] || return 0
  pkill -KILL -P "$game_pid" 2>/dev/null || true
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# keep_records: the screenshots as PNG pictures, the folder named on stderr.
keep_records() {
  local capture
  for capture in "$work"/*.ppm; do
    [ -e "$capture" ] || continue
    convert "$capture" "${capture%.ppm}.png" 2>/dev/null && rm -f "$capture"
  done
  echo "records kept in $work" >&2
}

cleanup() {
  local status=$?
  end_game
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$status" -ne 0 ] || [ -n "${KEEP_WORK:-}" ]; then keep_records; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $* (records: $work)" >&2
  if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the Xvfb server has ended; its messages are in xvfb.log" >&2
  fi
  local err
  for err in "$work"/*.err; do
    [ -s "$err" ] && sed "s|^|$(basename "$err" .err): |" "$err" >&2
  done
  exit 1
}
pass() { echo "ok: $*"; }

# within SECONDS COMMAND [ARG...]: runs COMMAND a tenth of a second apart until
# it succeeds; fails when SECONDS have passed first. The limits are set for a
# loaded two-core machine: far above what the condition takes on an idle one.
within() {
  local seconds=$1 micros
  shift
  micros=${EPOCHREALTIME/[.,]/}
  local deadline=$((micros + seconds * 1000000))
  until "$@"; do
    micros=${EPOCHREALTIME/[.,]/}
    [ "$micros" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Conditions to wait for: the game's window is up ($wid names it) or the game
# has ended without one; the game has ended.
game_window_found() {
  wid=$(xdotool search --name '^Varnotel$' 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] || ! kill -0 "$game_pid" 2>/dev/null
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# No top-level window captioned Varnotel is left, the game's nor its box's.
no_varnotel_window() { ! xwininfo -root -children | grep -q '"Varnotel"'; }

# probe NAME pixels X Y [X Y ...] | probe NAME hash X Y W H: reads the screen
# once (see ScreenProbe.c) and keeps that capture among the records as NAME.
probe() {
  local name=$1
  shift
  "${SCREEN_PROBE:?SCREEN_PROBE names the screen_probe tool}" -o "$work/$name.ppm" "$@"
}

# start_xvfb WIDTH HEIGHT: Xvfb picks a free display number and tells it on a
# pipe. Servers starting at once race for one number, so one starts at a time
# on this machine (a lock in /tmp, held until the server takes clients), tried
# up to three times. Sets xvfb_pid and exports DISPLAY once a client can
# connect (the number comes a moment before the server takes clients). On
# failure xvfb_pid stays empty. The server's own messages go to xvfb.log.
#
# -noreset: an X server resets when its last client leaves, and drops a client
# that connects meanwhile; the game, started just after the check here or just
# after the game before it, would find no display.
start_xvfb() {
  local width=$1 height=$2 lock _
  xvfb_pid=""
  exec {lock}>"${TMPDIR:-/tmp}/varnotel-xvfb-start.lock"
  flock -w 300 "$lock" || true
  for _ in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
      3>"$work/display" {lock}>&- >>"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if within 30 xvfb_told_its_number && [ -s "$work/display" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
      if within 30 xvfb_takes_clients_or_ended && kill -0 "$xvfb_pid" 2>/dev/null; then
        exec {lock}>&-
        return 0
      fi
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  exec {lock}>&-
  return 1
}
xvfb_told_its_number() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
xvfb_takes_clients_or_ended() { xdpyinfo >/dev/null 2>&1 || ! kill -0 "$xvfb_pid" 2>/dev/null; }
