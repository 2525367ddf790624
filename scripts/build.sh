#!/usr/bin/env bash
# Builds both trees: build/win (the Windows programs and their tests, cross-compiled) and
# build/host (the Windows-free code, the packer and native tests). Two jobs: the machines have two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-2}

cmake -S "$root" -B "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$root/build/win" -j "$jobs"

cmake -S "$root" -B "$root/build/host" >/dev/null
cmake --build "$root/build/host" -j "$jobs"
