#!/usr/bin/env bash
# Installs the Debian packages that cross-building tvdispo for Windows and
# testing it under Wine need, only those that are missing: the mingw-w64 C and
# C++ compilers with POSIX threads (std::thread and std::mutex need them),
# zlib built for mingw, the tools that unpack Debian source packages and build
# ICU's native tools, and Wine to run the tests. Runs as root directly,
# otherwise through sudo.
set -euo pipefail

packages=(
    build-essential cmake pkg-config dpkg-dev file python3
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev libz-mingw-w64-dev
    wine64 zip unzip
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-windows-deps: all packages present"
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-windows-deps: missing packages ${missing[*]}, and neither root nor sudo" >&2
    exit 1
fi

echo "install-windows-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
