# Sourced by the real-window tests, not run: a folder for the test's records
# ($work: its screenshots, the game's output and stderr, its audio), clean-up
# of the game ($game_pid, with every process it started) and of the display
# ($xvfb_pid) on every way out, fail and pass, waits for a condition against a
# deadline, screen probes, an Xvfb display of our own, and the one way the
# tests start the game, find its window and its board's cells, and end it.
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
# The Windows game runs under Wine ($GAME_RUNNER) in a prefix of the test's
# own, unless the caller names one: a prefix's desktop lives on the display
# of the first program that started it, and tests running at once start
# theirs on displays of their own, or on none.
test_wineprefix=""
if [ -n "${GAME_RUNNER:-}" ] && [ -z "${WINEPREFIX:-}" ]; then
  test_wineprefix=$work/wine-prefix
  export WINEPREFIX=$test_wineprefix
fi
# Other processes a test starts (a Wayland compositor), ended on every way out.
session_pids=""

# end_game: kills the game, and first every process it started (and those in
# $game_children, listed by a test while the game ran), so that none outlives
# a failed test.
game_children=""
game_program=""
end_game() {
  local child
  # Listed children are killed only while they still run the game's program:
  # a number may have gone to another process since.
  for child in $game_children; do
    [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$game_program" ] && kill -KILL "$child" 2>/dev/null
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
  local pid
  for pid in $session_pids; do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "$test_wineprefix" ]; then
    # The prefix is no record (and large): it goes once its programs have.
    "$GAME_RUNNER" --kill 2>/dev/null || true
    "$GAME_RUNNER" --wait 2>/dev/null || true
    rm -rf "$test_wineprefix"
  fi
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

# start_xvfb WIDTH HEIGHT [DEPTH [ARG...]]: Xvfb picks a free display number
# and tells it on a pipe; its screen is DEPTH bits deep (24 unless told), and
# the ARGs go to Xvfb too. The command in the array $xvfb_launcher, when set,
# starts it (it must end by running the command it is given, in the same
# process). Servers starting at once race for one number, so one starts at a time
# on this machine (a lock in /tmp, held until the server takes clients), tried
# up to three times. Sets xvfb_pid and exports DISPLAY once a client can
# connect (the number comes a moment before the server takes clients). On
# failure xvfb_pid stays empty. The server's own messages go to xvfb.log.
#
# -noreset: an X server resets when its last client leaves, and drops a client
# that connects meanwhile; the game, started just after the check here or just
# after the game before it, would find no display.
start_xvfb() {
  local width=$1 height=$2 depth=${3:-24} lock _
  shift $(($# < 3 ? $# : 3))
  xvfb_pid=""
  exec {lock}>"${TMPDIR:-/tmp}/varnotel-xvfb-start.lock"
  flock -w 300 "$lock" || true
  for _ in 1 2 3; do
    rm -f "$work/display"
    ${xvfb_launcher[@]+"${xvfb_launcher[@]}"} Xvfb -displayfd 3 \
      -screen 0 "${width}x${height}x${depth}" -nolisten tcp -noreset "$@" \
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
# stop_xvfb: ends the display start_xvfb started, and waits for it to go.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
xvfb_told_its_number() { [ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
xvfb_takes_clients_or_ended() { xdpyinfo >/dev/null 2>&1 || ! kill -0 "$xvfb_pid" 2>/dev/null; }

# start_display: an Xvfb display of our own, $screen_w by $screen_h; the test
# fails without one.
screen_w=1024
screen_h=768
start_display() {
  start_xvfb "$screen_w" "$screen_h" || fail "no Xvfb display could be started"
}

# --- the game ------------------------------------------------------------------

# launch_game NAME PROGRAM [VAR=VALUE...]: starts PROGRAM (the built game, a
# copy of it, or an installed game's launcher, a link started as it is) from /,
# through env with those arguments (variables, or env's own options) and
# through $GAME_RUNNER when it names one (tools/wine-run.sh for the Windows
# game, which then runs in the process started here), its
# output and stderr kept among the records as NAME.out and NAME.err, and waits
# for its window. Sets $game_pid, $wid and the window's place
# (read_window_place). The leak check stays on: the sanitizer build of the game
# leaves out on its own what the libraries below it keep to the end.
launch_game() {
  local name=$1 program
  program=$(realpath --no-symlinks "$2")
  game_program=$(readlink -f "$2")
  shift 2
  (cd / && exec env "$@" ${GAME_RUNNER:+"$GAME_RUNNER"} "$program") >"$work/$name.out" \
    2>"$work/$name.err" &
  game_pid=$!
  wid=""
  within 60 game_window_found || fail "$name: no window named Varnotel within a minute"
  [ -n "$wid" ] || fail "$name: the game ended before its window opened"
  read_window_place
}

# read_window_place: the place of the game window's client area on the screen
# and its size, as the server has them: $win_x, $win_y, $win_w and $win_h.
read_window_place() {
  local info
  info=$(xwininfo -id "$wid")
  win_x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  win_y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  win_w=$(awk '/Width:/ {print $2}' <<<"$info")
  win_h=$(awk '/Height:/ {print $2}' <<<"$info")
}

# fails_to_start NAME PROGRAM WHAT [VAR=VALUE...]: PROGRAM, started from /
# through env with those arguments, ends by itself within a minute with status
# 1 and one line on stderr that names WHAT.
fails_to_start() {
  local name=$1 program=$2 what=$3 status=0 lines
  shift 3
  (cd / && exec timeout 60 env "$@" "$program") >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [ "$status" -eq 1 ] || fail "$name: the game ended with status $status, not 1"
  lines=$(wc -l <"$work/$name.err")
  [ "$lines" -eq 1 ] || fail "$name: the game wrote $lines lines on stderr, not 1"
  grep -q "$what" "$work/$name.err" || fail "$name: the line does not name $what: $(cat "$work/$name.err")"
  pass "$name: status 1 and one line: $(cat "$work/$name.err")"
  rm -f "$work/$name.err"
}

# wait_for_exit SECONDS: waits for the game to end and sets $game_status to its
# exit status; returns 1 while it still runs. Not for $(...): the game is this
# shell's child.
wait_for_exit() {
  game_status=""
  within "$1" game_ended || return 1
  game_status=0
  wait "$game_pid" || game_status=$?
  game_pid=""
}

# quit_with_escape SECONDS: holds Escape down until the game has ended (it
# quits when it finds the key down at the end of a frame), as wait_for_exit.
quit_with_escape() {
  local ended=0
  xdotool keydown Escape
  wait_for_exit "$1" || ended=1
  xdotool keyup Escape
  return "$ended"
}

# The "You failed it" box: a second top-level window captioned Varnotel, which
# `xdotool search` does not find. Sets $box to its id, or empty.
notice_box() {
  local main
  main=$(printf '0x%x' "$wid")
  box=$(xwininfo -root -children | awk '/"Varnotel"/ {print $1}' | grep -v -i "^$main$" | head -n1 || true)
}
notice_open() { notice_box && [ -n "$box" ]; }
notice_closed() { notice_box && [ -z "$box" ]; }
# close_notice: presses Return in the open box ($box) and waits for it to go.
close_notice() {
  xdotool key --window "$box" Return
  within 30 notice_closed
}

# --- the board on the screen ----------------------------------------------------

# The game draws from the board's corner, at (32, 32) of its client area; the
# board's cells are 54 pixels square.
board_left=32
board_top=32
cell_size=54

# board_x X, board_y Y: the screen position of a point in drawing coordinates.
board_x() { echo $((win_x + board_left + $1)); }
board_y() { echo $((win_y + board_top + $1)); }
# cell_x COLUMN, cell_y ROW: the screen position of the centre of a cell.
cell_x() { board_x $((cell_size * $1 + cell_size / 2)); }
cell_y() { board_y $((cell_size * $1 + cell_size / 2)); }

# probe_board NAME X Y [X Y ...]: the colours at points in drawing
# coordinates, from one capture kept as NAME.
probe_board() {
  local name=$1 points=()
  shift
  while [ $# -ge 2 ]; do
    points+=("$(board_x "$1")" "$(board_y "$2")")
    shift 2
  done
  probe "$name" pixels "${points[@]}"
}
# window_hash NAME: a checksum of the window's picture, from one capture kept as NAME.
window_hash() { probe "$1" hash "$win_x" "$win_y" "$win_w" "$win_h"; }

# move_to_cell COLUMN ROW: the pointer, and with it the piece in hand, over a cell.
move_to_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")"; }
# drop_piece: a click of the left button. The game counts a press and a
# release even when both come between two of its updates.
drop_piece() { xdotool click 1; }
