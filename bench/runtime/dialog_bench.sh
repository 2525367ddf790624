#!/usr/bin/env bash
# A script that creates a dialog of 200 mixed elements and shows it, beside dialog_bench_plain.exe
# making the same 200 common controls, under Wine in one run. Each program is also run with no
# elements, so that starting a program is taken out of the figures; every figure is the best of 5.
# Run after scripts/build.sh: bench/runtime/dialog_bench.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-200}
win="$root/build/win"
work=$(mktemp -d)
source "$root/scripts/testenv.sh"
testenv_start "$win" >/dev/null 2>&1
trap 'testenv_stop; rm -rf "$work"' EXIT
winpath() { echo "Z:${1//\//\\}"; }

script() {  # the same mix and places as the plain program
  local count=$1
  echo "DIALOG CREATE,Bench,0,0,1000,800"
  for ((i = 0; i < count; i++)); do
    local top=$((10 + (i % 20) * 38)) left=$((10 + (i / 20) * 98))
    case $((i % 6)) in
      0) echo "DIALOG ADD,BUTTON,B$i,$top,$left,90,24,Button" ;;
      1) echo "DIALOG ADD,EDIT,E$i,$top,$left,90,,text" ;;
      2) echo "DIALOG ADD,CHECK,C$i,$top,$left,90,,Check" ;;
      3) echo "DIALOG ADD,TEXT,T$i,$top,$left,90,,Label" ;;
      4) echo "DIALOG ADD,PROGRESS,P$i,$top,$left,90,24" ;;
      5) echo "DIALOG ADD,TRACKBAR,K$i,$top,$left,90,24" ;;
    esac
  done
  echo "DIALOG SHOW"
  echo "WAIT 0"
  echo "EXIT"
}
for count in 0 "$n"; do
  script "$count" | sed 's/$/\r/' >"$work/d$count.tlm"
  wine "$win/tools/talpack/talpack.exe" "$(winpath "$work/d$count.tlm")" -o "$(winpath "$work/d$count.exe")" \
    --runtime "$(winpath "$win/runtime/app/ostrel.exe")" </dev/null >/dev/null 2>&1
done
cp "$win/bench/runtime/dialog_bench_plain.exe" "$work/"

best() {  # best wall time in ms of 5 runs of: wine ARGS...
  local b=999999
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N)
    (cd "$work" && wine "$@" </dev/null >/dev/null 2>&1)
    t1=$(date +%s%N)
    local ms=$(((t1 - t0) / 1000000))
    ((ms < b)) && b=$ms
  done
  echo "$b"
}
script0=$(best d0.exe)
scriptn=$(best "d$n.exe")
plain0=$(best dialog_bench_plain.exe 0)
plainn=$(best dialog_bench_plain.exe "$n")
s=$((scriptn - script0)) p=$((plainn - plain0))
echo "script dialog, $n elements: ${scriptn} ms (${s} ms beyond starting: ${script0} ms)"
echo "plain Win32,   $n controls: ${plainn} ms (${p} ms beyond starting: ${plain0} ms)"
awk -v s="$s" -v p="$p" 'BEGIN { if (p < 1) p = 1; printf "ratio (beyond starting): %.2f\n", s / p }'
