#!/usr/bin/env bash
# FILE COPY of a folder of 200 files (about 10 MB) and DIRECTORY DELETE of the copy, by a packed
# script under Wine, beside xcopy and rmdir doing the same in the same prefix. Prints the best of
# three runs of each, the runtime's start-up alone, and the ratio.
# Run: bench/runtime/file_copy_bench.sh [build/win]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
source "$root/scripts/testenv.sh"
testenv_start "$build" >/dev/null 2>&1
trap 'testenv_stop >/dev/null 2>&1' EXIT

work=$(mktemp -d /tmp/file_copy_bench.XXXXXX)
trap 'rm -rf "$work"; testenv_stop >/dev/null 2>&1' EXIT
# One folder: the file flags make the shell skip subfolders of a wildcard source.
mkdir -p "$work/src"
for f in $(seq 200); do head -c 51200 /dev/urandom >"$work/src/f$f.bin"; done
winwork="Z:${work//\//\\}"

pack() {  # name, script lines...
  local name=$1; shift
  printf '%s\r\n' "$@" >"$work/$name.tlm"
  wine "$build/tools/talpack/talpack.exe" "$winwork\\$name.tlm" -o "$winwork\\$name.exe" \
    --runtime "Z:${build//\//\\}\\runtime\\app\\ostrel.exe" </dev/null >/dev/null 2>&1
}
pack copy "FILE COPY, $winwork\\src\\*.*, $winwork\\dst" "IF @ok()" "DIRECTORY DELETE, $winwork\\dst" "END"
pack empty "REM nothing"

best() {  # command...: the best wall time of three runs, in seconds
  local b=999 t
  for _ in 1 2 3; do
    local s=$(date +%s.%N)
    "$@" </dev/null >/dev/null 2>&1
    t=$(echo "$(date +%s.%N) - $s" | bc)
    b=$(echo "if ($t < $b) $t else $b" | bc)
  done
  echo "$b"
}
runtime_copy() {
  wine "$work/copy.exe"
  [ ! -e "$work/dst" ] || { echo "copy left behind" >&2; exit 1; }
}
shell_copy() {
  wine xcopy /E /I /Q "$winwork\\src" "$winwork\\dst2"
  [ "$(find "$work/dst2" -type f | wc -l)" = 200 ] || { echo "xcopy copied too little" >&2; exit 1; }
  wine cmd /c rmdir /s /q "$winwork\\dst2"
}
# A check run: the runtime's copy must be complete before it is deleted.
pack check "FILE COPY, $winwork\\src\\*.*, $winwork\\dst"
wine "$work/check.exe" </dev/null >/dev/null 2>&1
[ "$(find "$work/dst" -type f | wc -l)" = 200 ] && cmp -s "$work/src/f200.bin" "$work/dst/f200.bin" ||
  { echo "FILE COPY copied too little" >&2; exit 1; }
rm -rf "$work/dst"

startup=$(best wine "$work/empty.exe")
ours=$(best runtime_copy)
theirs=$(best shell_copy)
printf 'FILE COPY + DIRECTORY DELETE (ostrel, packed script): %.3f s\n' "$ours"
printf 'ostrel start-up with an empty script:                 %.3f s\n' "$startup"
printf 'xcopy /E + rmdir /s (two processes):                  %.3f s\n' "$theirs"
printf 'ratio ostrel / xcopy+rmdir: %.2f\n' "$(echo "$ours / $theirs" | bc -l)"
