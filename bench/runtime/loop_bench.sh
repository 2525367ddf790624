#!/usr/bin/env bash
# Statements per second of one loop in Taluma and, in the same run, in tclsh, bwbasic and yabasic:
# N iterations of the loop test, an integer add, a one-character string append (emptied every 100
# iterations) and an IF comparison, counted as four statements per iteration in every language.
# Run after scripts/build.sh: bench/runtime/loop_bench.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
report() {  # name seconds
  awk -v name="$1" -v s="$2" -v n="$n" 'BEGIN { printf "%-8s %8.3f s %14.0f statements/s\n", name, s, 4 * n / s }'
}

report taluma "$("$root/build/host/bench/runtime/loop_bench" "$n")"

cat >"$work/loop.tcl" <<TCL
proc run {n} {
  set i 0
  set s ""
  while {\$i < \$n} {
    set i [expr {\$i + 1}]
    append s x
    if {\$i % 100 == 0} { set s "" }
  }
  return \$i
}
set t [clock microseconds]
run $n
puts [expr {([clock microseconds] - \$t) / 1e6}]
TCL
report tclsh "$(tclsh "$work/loop.tcl")"

cat >"$work/loop.bas" <<BAS
10 I = 0
20 S\$ = ""
30 WHILE I < $n
40 I = I + 1
50 S\$ = S\$ + "x"
60 IF I MOD 100 = 0 THEN S\$ = ""
70 WEND
80 SYSTEM
BAS
t0=$(now)
(cd "$work" && bwbasic loop.bas </dev/null >/dev/null 2>&1)
report bwbasic "$(echo "$(now) - $t0" | bc -l)"

cat >"$work/loop.yab" <<YAB
i = 0
s\$ = ""
while (i < $n)
  i = i + 1
  s\$ = s\$ + "x"
  if (mod(i, 100) = 0) s\$ = ""
wend
YAB
t0=$(now)
yabasic "$work/loop.yab" </dev/null >/dev/null 2>&1
report yabasic "$(echo "$(now) - $t0" | bc -l)"
