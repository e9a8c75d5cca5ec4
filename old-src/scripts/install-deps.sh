#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running tvdispo need,
# only those that are missing. Runs as root directly, otherwise through sudo.
set -euo pipefail

packages=(
    build-essential cmake pkg-config dpkg-dev file
    libzip-dev libpugixml-dev nlohmann-json3-dev libicu-dev
    libgtest-dev libgmock-dev libxlsxwriter-dev
    libreoffice-calc-nogui libxml2-utils unzip zip
    python3-openpyxl  # an independent reader of saved workbooks, for the saving tests only
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-deps: all packages present"
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-deps: missing packages ${missing[*]}, and neither root nor sudo" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
