#!/usr/bin/env bash
# Installs, on top of scripts/install-deps.sh, what `make fuzz` needs: clang
# and its runtime libraries (libFuzzer, the sanitizers). Only those missing.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh

./install-packages.sh install-fuzz-deps clang-14 libclang-rt-14-dev
