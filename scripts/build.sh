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

# The release package: the runtime and the trainer optimised and stripped, packed into dist/setup.exe.
cmake -S "$root" -B "$root/build/release" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMORSEPACK_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j "$jobs" --target ostrel dahdit setup_res
mkdir -p "$root/dist"
"$root/package/pack.sh" "$root/build/host/tools/talpack/talpack" "$root/build/release" "$root/dist/setup.exe"
