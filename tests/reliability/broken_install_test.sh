#!/usr/bin/env bash
# The real game started from broken copies of its folder, under Xvfb: without
# the tile strip (or with a damaged one) it writes one line on stderr naming the
# strip and ends with status 1; without its sounds, font and meter picture (or
# with garbage in their place, and without a sound device) it opens its window,
# draws the life bar as a plain green bar, and holding Escape ends it with
# status 0; without a display
# it writes one line on stderr and ends with status 1.
#
# usage: broken_install_test.sh GAME_BINARY
set -uo pipefail

game=$(readlink -f "$1")
game_dir=$(dirname "$game")
source "$(dirname "$0")/../support/real_window_session.sh"

[ -f "$game_dir/Resources/Pips.png" ] || fail "no Resources beside $game"

# SDL's libdbus keeps allocations to the end under the sanitizers; this test
# is about what the game does, not about leaks.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER SDL_AUDIODRIVER

# copy_of NAME: a copy of the game's folder (the executable and Resources/);
# the game finds its resources beside its executable, wherever it is started.
copy_of() {
  mkdir -p "$work/$1"
  cp "$game" "$work/$1/varnotel"
  cp -r "$game_dir/Resources" "$work/$1/Resources"
  echo "$work/$1"
}

# garbage FILE: as many bytes from the middle of the executable in its place.
garbage() {
  local size
  size=$(stat -c %s "$1")
  head -c $((4096 + size)) "$game" | tail -c "$size" >"$1.new"
  mv "$1.new" "$1"
}

# stops NAME DIR WHAT: the game in DIR ends by itself (within a minute) with status 1 and one line
# on stderr that contains WHAT.
stops() {
  local name=$1 dir=$2 what=$3
  (cd / && timeout 60 "$dir/varnotel" >"$work/$name.out" 2>"$work/$name.err")
  local status=$?
  [ "$status" -eq 1 ] || fail "$name: the game ended with status $status, not 1"
  local lines
  lines=$(wc -l <"$work/$name.err")
  [ "$lines" -eq 1 ] || fail "$name: the game wrote $lines lines on stderr, not 1"
  grep -q "$what" "$work/$name.err" || fail "$name: the line does not name $what: $(cat "$work/$name.err")"
  pass "$name: status 1 and one line: $(cat "$work/$name.err")"
  rm -f "$work/$name.err"
}

# --- no display ---------------------------------------------------------------
dir=$(copy_of nodisplay)
rm -r "$dir/Resources/Sounds" "$dir/Resources/Tavrenmoor.ttf"
(
  unset DISPLAY WAYLAND_DISPLAY
  stops "no display" "$dir" "display"
) || exit 1

# --- a display of our own: Xvfb picks a free number and tells it ---------------
start_xvfb 1024 768
[ -n "$xvfb_pid" ] || fail "no Xvfb display could be started"

# --- the tile strip missing or damaged -----------------------------------------
dir=$(copy_of nostrip)
rm "$dir/Resources/Pips.png"
stops "no tile strip" "$dir" "Resources/Pips.png"

dir=$(copy_of cutstrip)
head -c 3000 "$game_dir/Resources/Pips.png" >"$dir/Resources/Pips.png"
stops "a tile strip cut short" "$dir" "Resources/Pips.png"

dir=$(copy_of wrongstrip)
cp "$game_dir/Resources/Sounds/place.wav" "$dir/Resources/Pips.png"
stops "a sound under the tile strip's name" "$dir" "Resources/Pips.png"

# --- the rest missing or garbage: the game plays on -----------------------------
# plays NAME DIR [VAR=VALUE...]: the game in DIR, with those variables set,
# opens its window, shows the life bar as a plain bar of exactly the full-life
# green (the meter picture would shade it), and ends with status 0 when Escape
# is held.
plays() {
  local name=$1 dir=$2
  shift 2
  (cd / && exec env "$@" "$dir/varnotel") >"$work/$name.out" 2>"$work/$name.err" &
  game_pid=$!
  wid=""
  within 60 game_window_found || fail "$name: no window named Varnotel within a minute"
  [ -n "$wid" ] || fail "$name: the game ended before its window opened"
  local info left top
  info=$(xwininfo -id "$wid")
  left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")

  # The life bar's fill starts at (10, 506) from the board's corner at (32, 32)
  # and is 16 pixels high; it eases to full within about a second.
  local seen=""
  plain_green_bar() {
    seen=$(probe "$name" pixels $((left + 32 + 110)) $((top + 32 + 507)) \
      $((left + 32 + 110)) $((top + 32 + 520)))
    [ "$seen" = "0,192,0 0,192,0" ]
  }
  within 30 plain_green_bar ||
    fail "$name: the life bar shows $seen, not a plain 0,192,0 bar"
  kill -0 "$game_pid" 2>/dev/null || fail "$name: the game ended by itself"
  pass "$name: the window opens and the life bar is a plain green bar"

  xdotool keydown Escape
  local ended=yes
  within 30 game_ended || ended=""
  xdotool keyup Escape
  [ -n "$ended" ] || fail "$name: holding Escape did not end the game within 30 s"
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$name: Escape ended the game with status $status, not 0"
  [ -s "$work/$name.err" ] && fail "$name: the game wrote on stderr"
  pass "$name: holding Escape ends it with status 0, and nothing was reported"
  rm -f "$work/$name.err"
}

dir=$(copy_of missing)
rm -r "$dir/Resources/Sounds" "$dir/Resources/Tavrenmoor.ttf" "$dir/Resources/Meter.png"
plays "no sounds, font or meter picture" "$dir"

dir=$(copy_of damaged)
for file in "$dir"/Resources/Sounds/*.wav "$dir/Resources/Tavrenmoor.ttf" "$dir/Resources/Meter.png"; do
  garbage "$file"
done
# And no sound device to play on: SDL is asked for an audio driver it does not have.
plays "garbage sounds, font and meter picture, no sound device" "$dir" SDL_AUDIODRIVER=no-such-device

echo "broken installs: every case passed"
