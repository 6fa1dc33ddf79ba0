# Sourced by the real-window tests, not run: a scratch folder ($work), clean-up
# of the game ($game_pid) and the display ($xvfb_pid) on every way out (the
# folder kept when KEEP_WORK is set), fail and pass, and an Xvfb display of
# our own. `fail` shows every *.err file in $work, each line after its name.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local err
  for err in "$work"/*.err; do
    [ -s "$err" ] && sed "s|^|$(basename "$err" .err): |" "$err" >&2
  done
  exit 1
}
pass() { echo "ok: $*"; }

# start_xvfb WIDTH HEIGHT: Xvfb picks a free display number and tells it on a
# pipe; tried up to three times, as two servers starting at once can race for
# one number. Sets xvfb_pid and exports DISPLAY once a client can connect
# (the number comes a moment before the server takes clients). On failure
# xvfb_pid stays empty.
start_xvfb() {
  local width=$1 height=$2 _
  xvfb_pid=""
  for _ in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" \
      >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
      for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}
