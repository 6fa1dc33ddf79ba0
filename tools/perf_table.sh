#!/usr/bin/env bash
# Builds the game optimised, runs the tick and frame benchmarks and measures the
# whole process in a real window, then prints the figures as a Markdown table.
#
# The whole-process figures come from the game under Xvfb with no window
# manager, audio through SDL's dummy driver (mixed as for a device), over
# three plays of 30 seconds one after the other, driven by xdotool (moves,
# turns, drops): the CPU time of the process, all threads (utime + stime from
# /proc/PID/stat) as a share of one core, the median of the three and their
# range; its peak resident memory (VmHWM); and the time from launch to its
# window on screen and to its first frame on screen.
set -euo pipefail
usage() {
  echo "usage: tools/perf_table.sh [PLAY_SECONDS]"
  echo "Builds the game optimised in build-perf-table/, runs the benchmarks, plays the game three"
  echo "times PLAY_SECONDS (30 by default) under Xvfb and prints the figures as a Markdown table."
}
case "${1:-}" in
  -h | --help) usage && exit 0 ;;
esac
[ $# -le 1 ] && [[ "${1:-30}" =~ ^[1-9][0-9]*$ ]] || { usage >&2 && exit 2; }
cd "$(dirname "$0")/.."
play_seconds=${1:-30}
build=build-perf-table

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNOTEL_TESTS=OFF -DVARNOTEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target varnotel bench_game launch_probe >/dev/null
game=$(readlink -f "$build/game/varnotel")
probe=$(readlink -f "$build/bench/launch_probe")

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; then
    # The display goes only once the game has let go of it.
    wait "$game_pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- benchmarks --------------------------------------------------------------
echo "running the benchmarks..." >&2
(cd "$build/game" && ../bench/bench_game --benchmark_format=csv 2>/dev/null) >"$work/bench.csv"
# bench NAME COLUMN: a column of a benchmark's CSV row (real_time, or a counter).
bench() {
  awk -F, -v name="$1" -v column="$2" '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); at[$i] = i }; next }
    { gsub(/"/, "", $1) }
    index($1, name) == 1 { print $(at[column]); exit }' "$work/bench.csv"
}
frame_us=$(bench BM_DrawGameBusyFrame real_time)
playing_us=$(bench BM_DrawGameBusyPlaying real_time)
sdl_us=$(bench BM_SdlSoftwareRendererBusyFrame real_time)
tick_median=$(bench BM_TickDuringCascade median_us)
tick_p99=$(bench BM_TickDuringCascade p99_us)
catch_up_ms=$(bench BM_CatchUp625Ticks real_time)

# --- the whole process -------------------------------------------------------
echo "playing three times $play_seconds seconds under Xvfb..." >&2
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "perf_table: no Xvfb display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# Xvfb answers before it is fully up; the first client pays for that.
xdotool getmouselocation >/dev/null 2>&1 || true

export SDL_AUDIODRIVER=dummy
# launch: starts the game through the probe, which tells when its window and
# its first frame (the clear colour (25, 50, 100) at the window's corner)
# came on screen. Sets game_pid, window, window_ms and first_frame_ms.
launch() {
  rm -f "$work/probe.out"
  "$probe" 4 4 193264 10000 "$game" >"$work/probe.out" 2>"$work/game.err" &
  game_pid=$!
  local _
  for _ in $(seq 1 120); do
    grep -q '^pid=' "$work/probe.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^pid=' "$work/probe.out" || { echo "perf_table: no word from the launch probe" >&2; exit 1; }
  eval "$(grep -m1 '^pid=' "$work/probe.out")"
  [ "$window" != 0 ] || { echo "perf_table: the game opened no window" >&2; exit 1; }
}
stop_game() {
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Start-up: the median of five launches.
for _ in 1 2 3 4 5; do
  launch
  echo "$window_ms" >>"$work/window_ms"
  echo "$first_frame_ms" >>"$work/frame_ms"
  sleep 0.3
  stop_game
done
launch_window_ms=$(median <"$work/window_ms")
launch_frame_ms=$(median <"$work/frame_ms")

launch
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X
win_y=$Y

cell_x() { echo $((win_x + 32 + 54 * $1 + 27)); }
cell_y() { echo $((win_y + 32 + 54 * $1 + 27)); }
main_window=$(printf '0x%x' "$window")
# The end-of-play box is a second top-level window captioned Varnotel; it is
# closed at once so that play goes on.
close_notice() {
  local box
  box=$(xwininfo -root -children | awk '/"Varnotel"/ {print $1}' | grep -v -i "^$main_window$" |
    head -n1 || true)
  [ -n "$box" ] && xdotool key --window "$box" Return || true
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
now_ns() { date +%s%N; }

# play_for SECONDS: moves, turns and drops for that long, then prints the CPU
# time the game took meanwhile as a share of one core, in per cent.
play_for() {
  local ticks_before ticks_after started ended
  ticks_before=$(cpu_ticks)
  started=$(now_ns)
  while [ $(($(now_ns) - started)) -lt $(($1 * 1000000000)) ]; do
    xdotool mousemove "$(cell_x $((RANDOM % 8)))" "$(cell_y $((RANDOM % 8)))"
    sleep 0.15
    case $((RANDOM % 4)) in
      0) xdotool key x ;;
      1) xdotool key z ;;
      2) xdotool click 3 ;;
    esac
    sleep 0.15
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
    close_notice
  done
  ticks_after=$(cpu_ticks)
  ended=$(now_ns)
  awk -v t=$((ticks_after - ticks_before)) -v hz="$(getconf CLK_TCK)" \
    -v ns=$((ended - started)) 'BEGIN { printf "%.2f\n", 100 * t / hz / (ns / 1e9) }'
}

# Three plays one after the other: how much the board fills, and how often the
# end-of-play box stops the drawing, differ from game to game.
sleep 0.5
RANDOM=7
for _ in 1 2 3; do play_for "$play_seconds" >>"$work/cpu"; done
peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status")
kill -0 "$game_pid" || { echo "perf_table: the game ended during play" >&2; exit 1; }

cpu_percent=$(median <"$work/cpu")
cpu_range=$(sort -n "$work/cpu" | awk 'NR == 1 { low = $1 } { high = $1 } END { print low "-" high }')
peak_mib=$(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')

# --- the table ---------------------------------------------------------------
ratio=$(awk -v a="$sdl_us" -v b="$frame_us" 'BEGIN { printf "%.1f", a / b }')
fmt() { awk -v v="$1" -v d="$2" 'BEGIN { printf "%.*f", d, v }'; }
cat <<EOF
| Figure | Goal | Measured |
|---|---|---|
| CPU while playing, 800x600 at 60 fps (share of one core, all threads; median of three plays, range) | under 2 % | $cpu_percent % ($cpu_range) |
| Peak resident memory (VmHWM) | under 24 MiB | $peak_mib MiB |
| Launch to window on screen | under 200 ms | $(fmt "$launch_window_ms" 0) ms |
| Launch to first frame on screen | with the window | $(fmt "$launch_frame_ms" 0) ms |
| Busy frame, \`TGame::DrawGame\`, whole frame drawn | under 0.5 ms | $(fmt "$(awk -v u="$frame_us" 'BEGIN{print u/1000}')" 3) ms |
| Busy frame, the same scene in SDL2's software renderer | | $(fmt "$(awk -v u="$sdl_us" 'BEGIN{print u/1000}')" 3) ms |
| SDL2's software renderer / ours | at least 2 | $ratio |
| Busy frame while the scene plays on (changed parts drawn) | | $(fmt "$(awk -v u="$playing_us" 'BEGIN{print u/1000}')" 3) ms |
| Tick during a cascade, median | | $(fmt "$tick_median" 1) µs |
| Tick during a cascade, slowest 1 % | under 20 µs | $(fmt "$tick_p99" 1) µs |
| 625 ticks back to back (after a notice open 10 s) | under 10 ms | $(fmt "$catch_up_ms" 2) ms |
EOF
