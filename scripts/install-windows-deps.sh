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

"$(dirname "$0")/install-packages.sh" install-windows-deps --no-install-recommends "${packages[@]}"
