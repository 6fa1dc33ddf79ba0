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

# --- no display ---------------------------------------------------------------
dir=$(copy_of nodisplay)
rm -r "$dir/Resources/Sounds" "$dir/Resources/Tavrenmoor.ttf"
fails_to_start "no display" "$dir/varnotel" "display" -u DISPLAY -u WAYLAND_DISPLAY

# --- a display of our own: Xvfb picks a free number and tells it ---------------
start_display

# --- the tile strip missing or damaged -----------------------------------------
dir=$(copy_of nostrip)
rm "$dir/Resources/Pips.png"
fails_to_start "no tile strip" "$dir/varnotel" "Resources/Pips.png"

dir=$(copy_of cutstrip)
head -c 3000 "$game_dir/Resources/Pips.png" >"$dir/Resources/Pips.png"
fails_to_start "a tile strip cut short" "$dir/varnotel" "Resources/Pips.png"

dir=$(copy_of wrongstrip)
cp "$game_dir/Resources/Sounds/place.wav" "$dir/Resources/Pips.png"
fails_to_start "a sound under the tile strip's name" "$dir/varnotel" "Resources/Pips.png"

# --- the rest missing or garbage: the game plays on -----------------------------
# plays NAME DIR [VAR=VALUE...]: the game in DIR, with those variables set,
# opens its window, shows the life bar as a plain bar of exactly the full-life
# green (the meter picture would shade it), and ends with status 0 when Escape
# is held.
plays() {
  local name=$1 dir=$2
  shift 2
  launch_game "$name" "$dir/varnotel" "$@"

  # The life bar's fill starts at (10, 506) from the board's corner and is 16
  # pixels high; it eases to full within about a second.
  local seen=""
  plain_green_bar() {
    seen=$(probe_board "$name" 110 507 110 520)
    [ "$seen" = "0,192,0 0,192,0" ]
  }
  within 30 plain_green_bar ||
    fail "$name: the life bar shows $seen, not a plain 0,192,0 bar"
  kill -0 "$game_pid" 2>/dev/null || fail "$name: the game ended by itself"
  pass "$name: the window opens and the life bar is a plain green bar"

  quit_with_escape 30 || fail "$name: holding Escape did not end the game within 30 s"
  [ "$game_status" -eq 0 ] || fail "$name: Escape ended the game with status $game_status, not 0"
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
