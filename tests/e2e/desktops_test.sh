#!/usr/bin/env bash
# The built game on the kinds of desktop players have, each checked on a
# screenshot against the game's picture on a 24-bit X screen: X screens 15,
# 16 and 30 bits deep, an X server without MIT-SHM, one in an IPC namespace
# of its own whose segment of the game's id holds other memory (at depths 24
# and 16), a window made larger than the game asked for, and Wayland with no
# X server (weston), with and without SDL_VIDEODRIVER=wayland. Escape ends
# each with status 0. On an 8-bit PseudoColor screen, where it cannot draw,
# the game says why in one line and ends with status 1.
#
# usage: desktops_test.sh GAME_BINARY FILL_SEGMENTS_BINARY
set -uo pipefail

game=$(readlink -f "$1")
fill_segments=$(readlink -f "$2")
source "$(dirname "$0")/../support/real_window_session.sh"

unset SDL_VIDEODRIVER SDL_AUDIODRIVER LSAN_OPTIONS WAYLAND_DISPLAY

clear_colour="25,50,100"
# The pointer rests at the window's bottom right corner, off the board: the
# piece in hand is drawn there.
park_x=790
park_y=590
# Parts of the picture that differ from one run to the next, blacked out
# before two pictures are compared (corners in window coordinates): the
# pieces in the well and in hand are dealt at random, and the life and time
# bars and the life squares follow the clock.
varying="660,40 760,415 724,484 799,599 36,532 448,584 58,510 116,530"
# Each channel of a 15-bit screen is off by up to 8 of 255 after its round trip.
fuzz="7%"

# From outside the window: a compositor tells a window of the pointer when it enters.
park_pointer() {
  xdotool mousemove $((win_x + park_x + 20)) $((win_y + park_y + 20))
  xdotool mousemove $((win_x + park_x)) $((win_y + park_y))
}

# window_shot NAME: one capture of the screen (kept as NAME), and the window's
# picture cut from it with the varying parts blacked out, as NAME.window.ppm.
window_shot() {
  local name=$1 corners draws=()
  probe "$name" pixels "$win_x" "$win_y" >/dev/null || return 1
  # shellcheck disable=SC2206
  corners=($varying)
  for ((i = 0; i < ${#corners[@]}; i += 2)); do
    draws+=(-draw "rectangle ${corners[i]} ${corners[i + 1]}")
  done
  convert "$work/$name.ppm" -crop "800x600+$win_x+$win_y" +repage -fill black "${draws[@]}" \
    "$work/$name.window.ppm"
}

# shows_the_game NAME: the window's picture is the reference's, but for the
# rounding of the screen's depth; sets $differing to the pixels that are not.
differing=""
shows_the_game() {
  window_shot "$1" || return 1
  differing=$(compare -metric AE -fuzz "$fuzz" "$work/reference.window.ppm" \
    "$work/$1.window.ppm" null: 2>&1)
  [ "$differing" = 0 ]
}

# quits_with_escape NAME: holding Escape ends the game with status 0.
quits_with_escape() {
  quit_with_escape 30 || fail "$1: holding Escape did not end the game within 30 s"
  [ "$game_status" -eq 0 ] || fail "$1: Escape ended the game with status $game_status"
}

# on_x NAME DEPTH [XVFB_ARG...]: the game on a fresh X screen DEPTH bits deep
# shows its picture and ends on Escape.
on_x() {
  local name=$1
  shift
  start_xvfb 1024 768 "$@" || fail "$name: no Xvfb display could be started"
  launch_game "$name" "${game_launcher:-$game}" SDL_AUDIODRIVER=dummy
  park_pointer
  within 30 shows_the_game "$name" ||
    fail "$name: the window never showed the game's picture ($differing pixels differ)"
  pass "$name: the window shows the game's picture"
  quits_with_escape "$name"
  stop_xvfb
}

# --- the reference: a 24-bit screen, and there the window made larger --------
start_display
launch_game reference "$game" SDL_AUDIODRIVER=dummy
park_pointer
# The first frame is in, and the piece in hand has come to the pointer.
reference_ready() {
  local seen
  seen=($(probe reference pixels $((win_x + 4)) $((win_y + 4)) $((win_x + 780)) $((win_y + 560))))
  [ "${seen[0]}" = "$clear_colour" ] && [ "${seen[1]}" != "$clear_colour" ]
}
within 30 reference_ready || fail "reference: the first frame with the piece in hand never came"
window_shot reference || fail "reference: the window could not be captured"
pass "reference: the picture on a 24-bit screen"

# A window manager may make the window larger than asked (weston's does, through
# XWayland): all of it is painted, the game's 800x600 at the top left.
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1000 740
enlarged() { read_window_place && [ "$win_w" = 1000 ] && [ "$win_h" = 740 ]; }
within 30 enlarged || fail "larger: the window never became 1000x740"
# beyond_is_clear: the parts right of and below the game's picture show the
# clear colour and nothing else; sets $beyond to the colours found there.
beyond=""
colours_in() {
  convert "$work/larger.ppm" -crop "$1" +repage -unique-colors -format '%w:%[pixel:p{0,0}]' info:
}
beyond_is_clear() {
  probe larger pixels 0 0 >/dev/null || return 1
  beyond="$(colours_in "200x740+$((win_x + 800))+$win_y") $(colours_in "800x140+$win_x+$((win_y + 600))")"
  [ "$beyond" = "1:srgb($clear_colour) 1:srgb($clear_colour)" ]
}
within 30 beyond_is_clear || fail "larger: beyond the game's picture the window shows $beyond"
within 30 shows_the_game larger || fail "larger: the game's picture is not at the top left ($differing pixels differ)"
pass "larger: a 1000x740 window shows the game at its top left and the clear colour beyond"
quits_with_escape larger
stop_xvfb

# --- other X screens ---------------------------------------------------------
on_x depth-16 16
on_x depth-15 15
on_x depth-30 30
on_x no-mit-shm 24 -extension MIT-SHM

# The X server in an IPC namespace of its own, which holds segments full of
# 0xAA with the first ids; the game, in a fresh namespace too, gets those ids
# for its own segments. The server attaches its own segment of that id.
if unshare --ipc true 2>/dev/null; then
  cat >"$work/with-segments" <<EOF
#!/bin/sh
"$fill_segments" 4 4194304 0xAA >"$work/segments" || exit 1
exec "\$@"
EOF
  printf '#!/bin/sh\nexec unshare --ipc "%s"\n' "$game" >"$work/unshared-game"
  chmod +x "$work/with-segments" "$work/unshared-game"
  xvfb_launcher=(unshare --ipc "$work/with-segments")
  game_launcher="$work/unshared-game"
  for depth in 24 16; do
    on_x "other-ipc-namespace-$depth" "$depth"
    [ "$(head -n1 "$work/segments")" = 0 ] ||
      fail "other-ipc-namespace-$depth: the server's first segment is not id 0"
  done
  xvfb_launcher=()
  game_launcher=""
else
  echo "skipped: other-ipc-namespace (unshare --ipc is not allowed here: it needs root)"
fi

# --- an 8-bit screen with a palette: the game cannot draw there --------------
start_xvfb 800 600 8 || fail "no 8-bit Xvfb display could be started"
fails_to_start depth-8 "$game" "colour" SDL_AUDIODRIVER=dummy
stop_xvfb

# --- Wayland alone: weston, its output a window of an X screen that only the
# test reads ----------------------------------------------------------------
start_xvfb 1600 1200 || fail "wayland: no Xvfb display for weston could be started"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
# Windows come and go without animations, which would show them moved and scaled.
printf '[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n' >"$work/weston.ini"
# start_weston NAME: a weston of its own for each game: one that has seen a
# window go passes on no pointer to the next.
start_weston() {
  XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --use-pixman --width=1280 \
    --height=1024 --socket="varnotel-$1" --idle-time=0 --config="$work/weston.ini" \
    >"$work/weston-$1.log" 2>&1 &
  weston_pid=$!
  session_pids="$weston_pid"
  weston_ready() { [ -S "$runtime/varnotel-$1" ] || ! kill -0 "$weston_pid" 2>/dev/null; }
  within 60 weston_ready "$1" && kill -0 "$weston_pid" 2>/dev/null || fail "$1: weston did not start"
}
stop_weston() {
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  session_pids=""
}

# shows_the_game_somewhere NAME: the game's window, wherever the compositor
# put it, found by the clear colour at its top left corner, shows the game's
# picture. The pointer is parked on it each time it is found in a new place.
shows_the_game_somewhere() {
  local found
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the game ended before its window showed the game"
  found=$("$SCREEN_PROBE" find "$clear_colour") || return 1
  if [ "$found" != "$win_x $win_y" ]; then
    read -r win_x win_y <<<"$found"
    park_pointer
  fi
  shows_the_game "$1"
}

# on_wayland NAME [VAR=VALUE...]: the game with WAYLAND_DISPLAY set and
# DISPLAY not shows its picture and ends on Escape. SDL's Wayland back end
# leaves memory behind at exit that is not the game's: the leak check is off
# here.
on_wayland() {
  local name=$1
  shift
  start_weston "$name"
  (cd / && exec env -u DISPLAY WAYLAND_DISPLAY="varnotel-$name" XDG_RUNTIME_DIR="$runtime" \
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$@" "$game") \
    >"$work/$name.out" 2>"$work/$name.err" &
  game_pid=$!
  win_x="" win_y=""
  within 60 shows_the_game_somewhere "$name" ||
    fail "$name: no window showed the game's picture within a minute ($differing pixels differ)"
  pass "$name: the window shows the game's picture"
  quits_with_escape "$name"
  stop_weston
}
on_wayland wayland
on_wayland wayland-named SDL_VIDEODRIVER=wayland

echo "e2e desktops: all passed"
