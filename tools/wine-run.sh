#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine: the cross build's tools and tests
# (CMake's emulator), and the Windows game in the tests. The prefix is
# WINEPREFIX, by default one of the game's own under the user's cache,
# made on first use; Wine's own messages are kept quiet unless WINEDEBUG asks.
#
#   tools/wine-run.sh PROGRAM.exe ARGS...   runs it and exits with its status
#   tools/wine-run.sh --init                only makes the prefix
#   tools/wine-run.sh --wait                waits for every program of the prefix to end
#   tools/wine-run.sh --kill                ends every program of the prefix
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/varnotel/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
# Wine would offer to download Mono and Gecko while it makes the prefix, and
# would copy every Start menu entry an installer makes into the desktop's
# menus of the user running it.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export WINELOADER=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$WINELOADER" ] || { echo "wine-run: no $WINELOADER: install wine64" >&2 && exit 127; }
# The prefix's server outlives its programs a moment: these ask it without
# making a prefix that is not there.
case "${1:-}" in
  --wait) exec "$wineserver" -w ;;
  --kill) exec "$wineserver" -k ;;
esac

# Several programs may start at once on a new prefix: one makes it, the
# others wait for it.
if [ ! -f "$WINEPREFIX/.varnotel-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.varnotel-ready" ]; then
      "$WINELOADER" wineboot --init >/dev/null 2>&1
      "$wineserver" -w
      touch "$WINEPREFIX/.varnotel-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = "--init" ] && exit 0
exec "$WINELOADER" "$@"
