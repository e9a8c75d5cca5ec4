#!/usr/bin/env bash
# build.sh OUT_DIR [JOBS]
#
# The Windows build: installs the cross tools, cross-builds the dependencies
# (once per version, build-deps.sh), then tvdispo.exe, tvdispo-cells.exe and
# the test program in OUT_DIR/project, whose tests ctest runs under Wine
# (TVDISPO_WINDOWS_TESTS=OFF leaves the tests out; TVDISPO_WERROR=ON makes
# compiler warnings errors).
set -euo pipefail

out_dir=$(realpath -m "${1:-build-windows}")
jobs=${2:-4}
script_dir=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$script_dir/../..")

"$source_dir/scripts/install-windows-deps.sh"
prefixes=$(JOBS=$jobs "$script_dir/build-deps.sh" "$out_dir" | tail -n 1)

# pkg-config looks only into the cross-built libraries, never the machine's.
pkg_config_path=""
IFS=';' read -r -a prefix_list <<<"$prefixes"
for prefix in "${prefix_list[@]}"; do
    pkg_config_path+="${pkg_config_path:+:}$prefix/lib/pkgconfig"
done
export PKG_CONFIG_LIBDIR="$pkg_config_path"
unset PKG_CONFIG_PATH

"$script_dir/wine.sh" --prepare "$out_dir"
# The test program is run under Wine while it is built, to list its tests.
export TVDISPO_WINEPREFIX="$out_dir/wine"
cmake -S "$source_dir" -B "$out_dir/project" \
    -DTVDISPO_WINDOWS_PREFIXES="$prefixes" \
    -C "$script_dir/initial-cache.cmake" \
    -DCMAKE_TOOLCHAIN_FILE="$script_dir/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DTVDISPO_WERROR="${TVDISPO_WERROR:-OFF}" \
    -DBUILD_TESTING="${TVDISPO_WINDOWS_TESTS:-ON}" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$script_dir/wine.sh"
cmake --build "$out_dir/project" -j "$jobs"
