#!/usr/bin/env bash
# 10,000 REGISTRY WRITE statements of a packed script beside `reg import` of the same 10,000 values,
# both under Wine in one run: half strings, half integers, in 100 keys.
# Run after scripts/build.sh: bench/runtime/registry_bench.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-10000}
win="$root/build/win"
work=$(mktemp -d)
source "$root/scripts/testenv.sh"
testenv_start "$win" >/dev/null 2>&1
trap 'testenv_stop; rm -rf "$work"' EXIT

base='Software\TalumaBench'
now() { date +%s.%N; }
winpath() { echo "Z:${1//\//\\}"; }

# The same values both ways.
{
  for ((i = 0; i < n; i++)); do
    key="K$((i % 100))"
    if ((i % 2)); then echo "REGISTRY WRITE, HCU, $base\\Script\\$key, V$i, $i, DWORD"
    else echo "REGISTRY WRITE, HCU, $base\\Script\\$key, V$i, value number $i"; fi
  done
} | sed 's/$/\r/' >"$work/bench.tlm"
{
  printf 'Windows Registry Editor Version 5.00\r\n'
  for ((k = 0; k < 100; k++)); do
    printf '\r\n[HKEY_CURRENT_USER\\%s\\Import\\K%d]\r\n' "$base" "$k"
    for ((i = k; i < n; i += 100)); do
      if ((i % 2)); then printf '"V%d"=dword:%08x\r\n' "$i" "$i"
      else printf '"V%d"="value number %d"\r\n' "$i" "$i"; fi
    done
  done
} >"$work/bench.reg"

wine reg delete "HKCU\\$base" /f >/dev/null 2>&1 || true
wine "$win/tools/talpack/talpack.exe" "$(winpath "$work/bench.tlm")" -o "$(winpath "$work/bench.exe")" \
  --runtime "$(winpath "$win/runtime/app/ostrel.exe")" </dev/null >/dev/null 2>&1

t0=$(now)
(cd "$work" && wine bench.exe </dev/null >/dev/null 2>&1)
t1=$(now)
(cd "$work" && wine reg import bench.reg </dev/null >/dev/null 2>&1)
t2=$(now)
# An empty script: what starting a program costs either way.
printf 'REM\r\n' >"$work/empty.tlm"
wine "$win/tools/talpack/talpack.exe" "$(winpath "$work/empty.tlm")" -o "$(winpath "$work/empty.exe")" \
  --runtime "$(winpath "$win/runtime/app/ostrel.exe")" </dev/null >/dev/null 2>&1
t3=$(now)
(cd "$work" && wine empty.exe </dev/null >/dev/null 2>&1)
t4=$(now)

script=$(wine reg query "HKCU\\$base\\Script" /s 2>/dev/null | grep -c 'REG_' || true)
import=$(wine reg query "HKCU\\$base\\Import" /s 2>/dev/null | grep -c 'REG_' || true)
wine reg delete "HKCU\\$base" /f >/dev/null 2>&1 || true

awk -v n="$n" -v a="$(echo "$t1 - $t0" | bc -l)" -v b="$(echo "$t2 - $t1" | bc -l)" -v e="$(echo "$t4 - $t3" | bc -l)" \
  -v sv="$script" -v iv="$import" 'BEGIN {
  printf "REGISTRY WRITE x %d  %8.3f s  (%d values written; an empty script runs in %.3f s)\n", n, a, sv, e
  printf "reg import     x %d  %8.3f s  (%d values written)\n", n, b, iv
  printf "ratio script / reg import: %.2f\n", a / b
}'
