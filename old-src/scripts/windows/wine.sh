#!/usr/bin/env bash
# wine.sh PROGRAM.exe ARGUMENTS...   runs a Windows program under Wine
# wine.sh --prepare OUT_DIR          makes the Wine prefix ready (once)
#
# The programs run in a Wine prefix of their own (OUT_DIR/wine, by default
# build-windows/wine beside this repository), so they never touch a user's
# ~/.wine, with Wine's own messages silenced and without a display. The
# program's exit status is returned.
set -euo pipefail

script_dir=$(dirname "$(realpath "$0")")
wine_program=/usr/lib/wine/wine64
[[ -x "$wine_program" ]] || wine_program=$(command -v wine64 || command -v wine)

if [[ "${1:-}" == "--prepare" ]]; then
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
        /usr/lib/wine/wineserver -w 2>/dev/null || wineserver -w 2>/dev/null || true
    fi
    exit 0
fi

exec "$wine_program" "$@"
