#!/usr/bin/env bash
# Starting programs: N "RUN cmd /c exit 0, WAIT" statements of a packed Taluma script against N
# "cmd /c exit 0" lines of a batch file, both under Wine in the same run; prints both and the ratio.
# Each figure includes starting its one outer program (ostrel or cmd) once.
# Run after scripts/build.sh: bench/runtime/run_bench.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-100}
build="$root/build/win"
work=$(mktemp -d)
# shellcheck source=/dev/null
source "$root/scripts/testenv.sh"
testenv_start "$build" >/dev/null 2>&1
trap 'testenv_stop >/dev/null 2>&1; rm -rf "$work"' EXIT

winpath() { echo "Z:${1//\//\\}"; }
for _ in $(seq "$n"); do printf 'RUN cmd /c exit 0, WAIT\r\n'; done >"$work/bench.tlm"
{ printf '@echo off\r\n'; for _ in $(seq "$n"); do printf 'cmd /c exit 0\r\n'; done; } >"$work/bench.bat"
wine "$build/tools/talpack/talpack.exe" "$(winpath "$work/bench.tlm")" -o "$(winpath "$work/bench.exe")" \
  --runtime "$(winpath "$build/runtime/app/ostrel.exe")" </dev/null >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1  # warm-up

now() { date +%s.%N; }
t0=$(now); wine "$work/bench.exe" </dev/null >/dev/null 2>&1; t1=$(now)
wine cmd /c "$(winpath "$work/bench.bat")" </dev/null >/dev/null 2>&1; t2=$(now)
awk -v n="$n" -v a="$(echo "$t1 - $t0" | bc)" -v b="$(echo "$t2 - $t1" | bc)" 'BEGIN {
  printf "taluma RUN ... WAIT  %3d programs %8.3f s %8.1f ms each\n", n, a, 1000 * a / n
  printf "batch file cmd /c    %3d programs %8.3f s %8.1f ms each\n", n, b, 1000 * b / n
  printf "ratio taluma/batch   %.2f\n", a / b }'
