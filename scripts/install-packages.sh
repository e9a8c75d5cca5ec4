#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing, as root
# directly or otherwise through sudo. The one home of the install step that
# install-deps.sh, install-fuzz-deps.sh and install-windows-deps.sh share.
#
#   install-packages.sh NAME [--no-install-recommends] PACKAGE...
#
# NAME prefixes the messages.
set -euo pipefail

name=$1
shift
options=()
if [[ ${1-} == --no-install-recommends ]]; then
    options+=(--no-install-recommends)
    shift
fi

missing=()
for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "$name: all packages present"
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "$name: missing packages ${missing[*]}, and neither root nor sudo" >&2
    exit 1
fi

echo "$name: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
