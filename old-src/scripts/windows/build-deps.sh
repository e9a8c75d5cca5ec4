#!/usr/bin/env bash
# build-deps.sh OUT_DIR
#
# Cross-builds tvdispo's libraries for x86-64 Windows from Debian's own source
# packages, at the versions the Linux build uses (those of the installed -dev
# packages, else the newest in the archive). Each library is installed as
# static archives into OUT_DIR/deps/SOURCE-VERSION/, which is kept: a later
# run builds only what is missing, and a new version gets a folder of its own.
# Prints, as its last line, the ;-list of those folders for CMake.
#
# zlib is Debian's own mingw build (libz-mingw-w64-dev). Needs the packages of
# scripts/install-windows-deps.sh. JOBS sets the parallel build jobs (4).
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 OUT_DIR" >&2
    exit 2
fi
out_dir=$(realpath -m "$1")
jobs=${JOBS:-4}
script_dir=$(dirname "$(realpath "$0")")
toolchain="$script_dir/mingw-w64-x86_64.cmake"
mingw_root=/usr/x86_64-w64-mingw32
# shellcheck source=private-apt.sh
. "$script_dir/private-apt.sh"

apt_dir="$out_dir/apt"
source_root="$out_dir/sources"
deps_root="$out_dir/deps"
scratch_root="$out_dir/deps-build"

# source package : -dev package whose version the Linux build links against
libraries=(
    libzip:libzip-dev
    pugixml:libpugixml-dev
    icu:libicu-dev
    nlohmann-json3:nlohmann-json3-dev
    libxlsxwriter:libxlsxwriter-dev
    googletest:libgtest-dev
)

log() { echo "build-deps: $*" >&2; }

# The source version behind an installed -dev package, else the newest
# version of the source package that the private apt lists know.
source_version() {
    local source=$1 dev=$2 version
    version=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
    if [[ -z "$version" ]]; then
        private_apt_update "$apt_dir" >&2
        version=$(private_apt_cache "$apt_dir" showsrc --only-source "$source" |
            awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
    fi
    [[ -n "$version" ]] || { log "no version of $source found"; return 1; }
    echo "$version"
}

cmake_library() {
    local source_dir=$1 prefix=$2 scratch=$3
    shift 3
    cmake -S "$source_dir" -B "$scratch" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
        -DZLIB_INCLUDE_DIR="$mingw_root/include" -DZLIB_LIBRARY="$mingw_root/lib/libz.a" \
        "$@" >"$scratch.log" 2>&1 || { tail -n 40 "$scratch.log" >&2; return 1; }
    cmake --build "$scratch" -j "$jobs" >>"$scratch.log" 2>&1 ||
        { tail -n 40 "$scratch.log" >&2; return 1; }
    cmake --install "$scratch" >>"$scratch.log" 2>&1
}

build_libzip() {
    cmake_library "$1" "$2" "$3" -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF
}

build_pugixml() {
    cmake_library "$1" "$2" "$3" -DPUGIXML_BUILD_TESTS=OFF -DPUGIXML_USE_VERSIONED_LIBDIR=OFF
}

build_nlohmann-json3() {
    cmake_library "$1" "$2" "$3" -DJSON_BuildTests=OFF -DJSON_Install=ON \
        -DJSON_MultipleHeaders=ON
}

build_libxlsxwriter() {
    cmake_library "$1" "$2" "$3" -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}

build_googletest() {
    cmake_library "$1" "$2" "$3" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# ICU cross-builds in two steps: a native build of the tree first, whose
# configuration (and tools) the cross build reuses, then the libraries for
# Windows. The program needs no ICU data file: the case mappings and white
# space properties it uses are compiled into the common library. So ICU's
# stub data library stands in for the 30 MB data archive.
build_icu() {
    local source_dir=$1/source prefix=$2 scratch=$3
    local native="$scratch/native" cross="$scratch/cross"
    mkdir -p "$native" "$cross"
    local common_options=(--disable-shared --enable-static --disable-tests --disable-samples
        --disable-extras --disable-icuio --disable-layoutex --disable-icu-config)
    (cd "$native" && "$source_dir/configure" "${common_options[@]}" --disable-tools \
        >"$scratch/native.log" 2>&1 && make -j "$jobs" config/icucross.mk config/icucross.inc \
        >>"$scratch/native.log" 2>&1) || { tail -n 40 "$scratch/native.log" >&2; return 1; }
    (cd "$cross" && "$source_dir/configure" "${common_options[@]}" --disable-tools \
        --host=x86_64-w64-mingw32 --with-cross-build="$native" --prefix="$prefix" \
        CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
        CPPFLAGS="-DU_STATIC_IMPLEMENTATION" >"$scratch/cross.log" 2>&1) ||
        { tail -n 40 "$scratch/cross.log" >&2; return 1; }
    mkdir -p "$cross/lib" "$cross/bin"
    local part
    for part in stubdata common i18n; do
        make -C "$cross/$part" -j "$jobs" >>"$scratch/cross.log" 2>&1 ||
            { tail -n 40 "$scratch/cross.log" >&2; return 1; }
        make -C "$cross/$part" install >>"$scratch/cross.log" 2>&1 ||
            { tail -n 40 "$scratch/cross.log" >&2; return 1; }
    done
    install -m 644 -D "$cross/icu-uc.pc" "$prefix/lib/pkgconfig/icu-uc.pc" 2>/dev/null || true
}

prefixes=()
for entry in "${libraries[@]}"; do
    source=${entry%%:*}
    dev=${entry#*:}
    version=$(source_version "$source" "$dev")
    key="$source-$version"
    prefix="$deps_root/$key"
    prefixes+=("$prefix")
    [[ -f "$prefix/.built" ]] && continue
    "$script_dir/fetch-sources.sh" "$apt_dir" "$source_root" "$source=$version" >&2
    log "building $key"
    start=$SECONDS
    scratch="$scratch_root/$key"
    rm -rf "$prefix" "$scratch" "$scratch.log"
    mkdir -p "$scratch"
    "build_$source" "$source_root/$key" "$prefix" "$scratch"
    rm -rf "$scratch" "$scratch.log"
    touch "$prefix/.built"
    log "built $key in $((SECONDS - start)) s"
done

(IFS=';'; echo "${prefixes[*]}")
