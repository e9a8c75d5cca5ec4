#!/usr/bin/env bash
# Installs, on top of scripts/install-deps.sh, what `make fuzz` needs: clang
# and its runtime libraries (libFuzzer, the sanitizers). Only those missing.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh

packages=(clang-14 libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "install-fuzz-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
