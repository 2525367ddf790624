#!/usr/bin/env bash
# Builds the project's trees:
#   build/win      the Windows programs and their tests, cross-compiled
#   build/host     the Windows-free code, the packer and the native tests
#   build/release  the runtime and the trainer optimised and stripped, packed into dist/setup.exe
# scripts/build.sh [--trainer]   --trainer builds only dahdit.exe in build/win (what run.sh needs).
# Jobs: JOBS, or as many as the machine has cores, fewer when memory is short (about 1 GiB a job).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cores=$(nproc)
mem_jobs=$(awk '/MemAvailable/ { j = int($2 / 1048576); print (j < 1 ? 1 : j) }' /proc/meminfo)
jobs=${JOBS:-$(( cores < mem_jobs ? cores : mem_jobs ))}

# A compiler cache makes a second build of the same sources (another checkout, a rebuilt tree) cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

stage() { printf "build: %s\n" "$*"; }
configure_win() {
  cmake -S "$root" -B "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "${launcher[@]}" >/dev/null
}

if [ "${1:-}" = --trainer ]; then
  stage "the trainer, cross-compiled into build/win with $jobs jobs"
  configure_win
  cmake --build "$root/build/win" -j "$jobs" --target dahdit
  exit 0
fi

stage "configuring build/win, build/host and build/release"
configure_win
cmake -S "$root" -B "$root/build/host" "${launcher[@]}" >/dev/null
# The release tree takes the win32-thread compilers; one configured before it did starts afresh.
if [ -f "$root/build/release/CMakeCache.txt" ] && ! grep -q -- '-win32$' "$root/build/release/CMakeCache.txt"; then
  rm -rf "$root/build/release/CMakeCache.txt" "$root/build/release/CMakeFiles"
fi
cmake -S "$root" -B "$root/build/release" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMORSEPACK_TESTS=OFF -DMORSEPACK_THREADS=win32 "${launcher[@]}" >/dev/null

# The three trees share the machine's jobs through one jobserver, so no core waits on another tree's
# link. Each tree's compiler output goes to build/<tree>.log, shown when that tree fails.
stage "building the three trees with $jobs jobs (logs in build/win.log, build/host.log, build/release.log)"
if ! make -s -j "$jobs" -f - <<MAKE
all: win host release
win: ; +@\$(MAKE) -C "$root/build/win" all >"$root/build/win.log" 2>&1 || { tail -n 60 "$root/build/win.log"; exit 1; }
host: ; +@\$(MAKE) -C "$root/build/host" all >"$root/build/host.log" 2>&1 || { tail -n 60 "$root/build/host.log"; exit 1; }
release: ; +@\$(MAKE) -C "$root/build/release" ostrel dahdit setup_res >"$root/build/release.log" 2>&1 || { tail -n 60 "$root/build/release.log"; exit 1; }
MAKE
then
  echo "build: failed" >&2
  exit 1
fi

stage "packing dist/setup.exe"
mkdir -p "$root/dist"
"$root/package/pack.sh" "$root/build/host/tools/talpack/talpack" "$root/build/release" "$root/dist/setup.exe"
stage "done"
