# Sourced by the real-window tests, not run: starts an Xvfb display of our own.
#
# start_xvfb WIDTH HEIGHT: Xvfb picks a free display number and tells it on a
# pipe; tried up to three times, as two servers starting at once can race for
# one number. Sets xvfb_pid and exports DISPLAY once a client can connect
# (the number comes a moment before the server takes clients). Needs $work.
# On failure xvfb_pid stays empty.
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
