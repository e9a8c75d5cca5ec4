#!/usr/bin/env bash
# wine.sh PROGRAM.exe ARGUMENTS...   runs a Windows program under Wine
# wine.sh --prepare OUT_DIR          makes the Wine prefix ready (once)
# wine.sh --keep-server OUT_DIR      keeps the prefix's wineserver running...
# wine.sh --end-server OUT_DIR       ...until this ends it
#
# Many programs started at once (ctest -j) while the last one's wineserver is
# on its way out can find no server to talk to; a server kept running for the
# whole test run closes that gap. It and Wine's own background processes are
# started here, away from the output of any program run later (a test's
# output pipe that they held would never close).
#
# The programs run in a Wine prefix of their own (OUT_DIR/wine, by default
# build-windows/wine beside this repository), so they never touch a user's
# ~/.wine, with Wine's own messages silenced and without a display. The
# program's exit status is returned.
set -euo pipefail

script_dir=$(dirname "$(realpath "$0")")
wine_program=/usr/lib/wine/wine64
[[ -x "$wine_program" ]] || wine_program=$(command -v wine64 || command -v wine)

wineserver_program=/usr/lib/wine/wineserver
[[ -x "$wineserver_program" ]] || wineserver_program=$(command -v wineserver)

if [[ "${1:-}" == --* ]]; then
    export WINEPREFIX="$(realpath -m "${2:-$script_dir/../../build-windows}")/wine"
else
    export WINEPREFIX="${TVDISPO_WINEPREFIX:-$(realpath -m "$script_dir/../../build-windows")/wine}"
fi
export WINEDEBUG=-all
# No Mono or Gecko installer prompt, no window.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

if [[ "${1:-}" == "--prepare" ]]; then
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        mkdir -p "$WINEPREFIX"
        "$wine_program" wineboot --init >/dev/null 2>&1 || true
        "$wineserver_program" -w 2>/dev/null || true
    fi
    exit 0
fi
if [[ "${1:-}" == "--keep-server" ]]; then
    "$wineserver_program" -p </dev/null >/dev/null 2>&1
    "$wine_program" wineboot </dev/null >/dev/null 2>&1 || true
    exit 0
fi
if [[ "${1:-}" == "--end-server" ]]; then
    "$wineserver_program" -k 2>/dev/null || true
    exit 0
fi

exec "$wine_program" "$@"
