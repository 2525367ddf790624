#!/usr/bin/env bash
# Starting programs and capturing their output, under Wine, each against a plain peer in the same run.
#
# Starting: N "RUN cmd /c exit 0, WAIT" statements of a packed Taluma script against N "cmd /c exit 0"
# lines of a batch file; prints both and the ratio. Each figure includes starting its one outer program
# (ostrel or cmd) once.
#
# Capturing: a helper writes 1 MB and 20 MB to its standard output, 4 KiB at a time, once read by
# "RUN cmd /c ..., PIPE" and once redirected to a file by cmd ("RUN cmd /c ... > file, WAIT"). Prints the time
# of one such RUN statement (starting the helper included; ostrel's own start taken off), the MB/s
# that makes, and the ratio pipe/redirect (the goal is at most 2). RUNS=k: the best of k (default 3).
#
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
pack() {  # SCRIPT-FILE EXE-FILE
  wine "$build/tools/talpack/talpack.exe" "$(winpath "$1")" -o "$(winpath "$2")" \
    --runtime "$(winpath "$build/runtime/app/ostrel.exe")" </dev/null >/dev/null 2>&1
}
now() { date +%s.%N; }
timed() {  # EXE: prints the seconds the program ran, the best of RUNS (default 3) runs
  local t0 t1 t best=
  for _ in $(seq "${RUNS:-3}"); do
    t0=$(now); (cd "$work" && wine "$1" </dev/null >/dev/null 2>&1); t1=$(now)
    t=$(echo "$t1 - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

for _ in $(seq "$n"); do printf 'RUN cmd /c exit 0, WAIT\r\n'; done >"$work/bench.tlm"
{ printf '@echo off\r\n'; for _ in $(seq "$n"); do printf 'cmd /c exit 0\r\n'; done; } >"$work/bench.bat"
pack "$work/bench.tlm" "$work/bench.exe"
wine cmd /c exit 0 </dev/null >/dev/null 2>&1  # warm-up

t0=$(now); wine "$work/bench.exe" </dev/null >/dev/null 2>&1; t1=$(now)
wine cmd /c "$(winpath "$work/bench.bat")" </dev/null >/dev/null 2>&1; t2=$(now)
awk -v n="$n" -v a="$(echo "$t1 - $t0" | bc)" -v b="$(echo "$t2 - $t1" | bc)" 'BEGIN {
  printf "taluma RUN ... WAIT  %3d programs %8.3f s %8.1f ms each\n", n, a, 1000 * a / n
  printf "batch file cmd /c    %3d programs %8.3f s %8.1f ms each\n", n, b, 1000 * b / n
  printf "ratio taluma/batch   %.2f\n", a / b }'

# Capture: one script per way and size, the helper started `times` times in it; less a script that
# does nothing, each figure is what one RUN statement costs, starting the helper included.
cp "$build/tests/runtime/processes/taltarget.exe" "$work/"
printf 'REM\r\n' >"$work/empty.tlm"
pack "$work/empty.tlm" "$work/empty.exe"
empty=$(timed "$work/empty.exe")
for spec in "1000000 10" "20000000 3"; do
  read -r bytes times <<<"$spec"
  for way in pipe redirect; do
    if [ "$way" = pipe ]; then line="RUN cmd /c taltarget.exe spew $bytes, PIPE"
    else line="RUN cmd /c taltarget.exe spew $bytes > spewed.txt, WAIT"; fi
    for _ in $(seq "$times"); do printf '%s\r\n' "$line"; done >"$work/$way-$bytes.tlm"
    pack "$work/$way-$bytes.tlm" "$work/$way-$bytes.exe"
  done
  pipe=$(timed "$work/pipe-$bytes.exe")
  redirect=$(timed "$work/redirect-$bytes.exe")
  awk -v b="$bytes" -v k="$times" -v p="$pipe" -v r="$redirect" -v e="$empty" 'BEGIN {
    p = (p - e) / k; r = (r - e) / k; if (p < 0.001) p = 0.001; if (r < 0.001) r = 0.001
    printf "capture %2.0f MB  RUN cmd /c ..., PIPE %7.3f s %6.1f MB/s   RUN cmd /c ... > file, WAIT %7.3f s %6.1f MB/s   ratio %.2f\n",
      b / 1e6, p, b / 1e6 / p, r, b / 1e6 / r, p / r }'
done
