#!/usr/bin/env bash
# fetch-sources.sh APT_DIR SOURCE_DIR PACKAGE=VERSION...
#
# Fetches Debian source packages with apt-get through a private apt
# configuration under APT_DIR: its own sources list (the machine's suites as
# deb-src entries), its own state and cache folders. The machine's apt
# configuration, lists and caches are read where apt needs them (keyrings, the
# dpkg status) but never changed. Each PACKAGE=VERSION is unpacked into
# SOURCE_DIR/PACKAGE-VERSION/ (skipped when already there).
set -euo pipefail

if [[ $# -lt 3 ]]; then
    echo "usage: $0 APT_DIR SOURCE_DIR PACKAGE=VERSION..." >&2
    exit 2
fi
apt_dir=$(realpath -m "$1")
source_dir=$(realpath -m "$2")
shift 2

script_dir=$(dirname "$(realpath "$0")")
# shellcheck source=private-apt.sh
. "$script_dir/private-apt.sh"

private_apt_update "$apt_dir"

mkdir -p "$source_dir"
for request in "$@"; do
    package=${request%%=*}
    version=${request#*=}
    target="$source_dir/$package-$version"
    [[ -f "$target/.unpacked" ]] && continue
    scratch=$(mktemp -d "$source_dir/.fetch-XXXXXX")
    echo "fetch-sources: $package $version"
    (cd "$scratch" && private_apt_get "$apt_dir" source --download-only "$package=$version")
    dsc=$(ls "$scratch"/*.dsc)
    rm -rf "$target"
    # The archive's hashes were checked by apt against the signed Sources index.
    dpkg-source --no-check --no-copy -x "$dsc" "$target" >/dev/null
    rm -rf "$scratch"
    touch "$target/.unpacked"
done
