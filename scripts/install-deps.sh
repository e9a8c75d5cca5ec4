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

"$(dirname "$0")/install-packages.sh" install-deps "${packages[@]}"
