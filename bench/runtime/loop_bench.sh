#!/usr/bin/env bash
# Statements per second of three loops in Taluma and, in the same run, in tclsh, Lua 5.4, yabasic and
# bwbasic, each loop written the same way in every language:
#   count   the loop test, an integer add, a one-character append (emptied every 100 iterations) and
#           an IF comparison: four statements per iteration;
#   string  the same with the character an upper-cased one-character substring (@upper, @substr);
#   list    10,000 items added to a list, then walked with @next: three statements per item each way,
#           repeated N/20000 times (at least once).
# Taluma runs natively (prepared lines, and every line read as text for comparison) and, when the
# Windows build is there, inside the real ostrel.exe under Wine, timed by the script with @datetime().
# Every figure is the best of RUNS rounds (3 unless set), the contenders of a loop taking turns in
# each round: timings on a shared machine only ever come out slower than the code is.
# Run after scripts/build.sh: [RUNS=k] bench/runtime/loop_bench.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
n=${1:-1000000}
reps=$((n / 20000)); ((reps >= 1)) || reps=1
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
declare -A tclRate
report() {  # loop name seconds statements
  awk -v loop="$1" -v name="$2" -v s="$3" -v k="$4" -v tcl="${tclRate[$1]:-0}" 'BEGIN {
    rate = k / s
    if (tcl > 0) printf "%-7s %-14s %8.3f s %14.0f statements/s  %6.2f x tclsh\n", loop, name, s, rate, rate / tcl
    else printf "%-7s %-14s %8.3f s %14.0f statements/s\n", loop, name, s, rate }'
}
timed() { local t0; t0=$(now); "$@" </dev/null >/dev/null 2>&1; echo "$(now) - $t0" | bc -l; }
# The least of each contender's timings over `runs` rounds, every round running each contender once
# in turn: this machine's speed drifts over seconds, and taking turns gives each the same chances.
declare -A bestTime
race() {  # loop name...; each name is a function `run_<name> loop` printing seconds
  local loop=$1 k name out
  shift
  for name in "$@"; do bestTime[$name]=; done
  for ((k = 0; k < runs; ++k)); do
    for name in "$@"; do
      out=$("run_$name" "$loop")
      if [[ -z ${bestTime[$name]} ]] || awk -v a="$out" -v b="${bestTime[$name]}" 'BEGIN { exit !(a < b) }'; then
        bestTime[$name]=$out
      fi
    done
  done
}
run_tclsh() { tclsh "$work/$1.tcl"; }
run_taluma() { "$root/build/host/bench/runtime/loop_bench" "$work/$1.tal"; }
run_wine() { wine_seconds "$1"; }
run_lua() { lua5.4 "$work/$1.lua"; }

# --- the loops in Taluma: stored lines, as the packer leaves them ---
cat >"$work/count.tal" <<TAL
%I = 0
%S =
WHILE @greater($n,%I)
%I = @sum(%I,1)
%S = %Sx
IF @zero(@mod(%I,100))
%S =
END
WEND
TAL
cat >"$work/string.tal" <<TAL
%I = 0
%S =
WHILE @greater($n,%I)
%I = @sum(%I,1)
%S = %S@upper(@substr(abcdefghij,@succ(@mod(%I,10)),@succ(@mod(%I,10))))
IF @zero(@mod(%I,100))
%S =
END
WEND
TAL
cat >"$work/list.tal" <<TAL
%R = 0
LIST CREATE, 1
WHILE @greater($reps,%R)
%R = @sum(%R,1)
LIST CLEAR, 1
%I = 0
WHILE @greater(10000,%I)
%I = @sum(%I,1)
LIST ADD, 1, item%I
WEND
LIST SEEK, 1, 0
%C = 0
%X = @next(1)
WHILE @ok()
%C = @sum(%C,1)
%X = @next(1)
WEND
WEND
TAL

# --- Tcl ---
cat >"$work/count.tcl" <<TCL
proc run {n} {
  set i 0
  set s ""
  while {\$i < \$n} {
    set i [expr {\$i + 1}]
    append s x
    if {\$i % 100 == 0} { set s "" }
  }
}
set t [clock microseconds]; run $n; puts [expr {([clock microseconds] - \$t) / 1e6}]
TCL
cat >"$work/string.tcl" <<TCL
proc run {n} {
  set i 0
  set s ""
  while {\$i < \$n} {
    set i [expr {\$i + 1}]
    append s [string toupper [string range "abcdefghij" [expr {\$i % 10}] [expr {\$i % 10}]]]
    if {\$i % 100 == 0} { set s "" }
  }
}
set t [clock microseconds]; run $n; puts [expr {([clock microseconds] - \$t) / 1e6}]
TCL
cat >"$work/list.tcl" <<TCL
proc run {reps} {
  set r 0
  while {\$r < \$reps} {
    incr r
    set l {}
    set i 0
    while {\$i < 10000} {
      incr i
      lappend l item\$i
    }
    set j 0
    set c 0
    set x [lindex \$l \$j]; incr j
    while {\$j <= [llength \$l]} {
      incr c
      set x [lindex \$l \$j]; incr j
    }
  }
}
set t [clock microseconds]; run $reps; puts [expr {([clock microseconds] - \$t) / 1e6}]
TCL

# --- Lua 5.4 ---
cat >"$work/count.lua" <<LUA
local function run(n)
  local i, s = 0, ""
  while i < n do
    i = i + 1
    s = s .. "x"
    if i % 100 == 0 then s = "" end
  end
end
local t = os.clock(); run($n); print(os.clock() - t)
LUA
cat >"$work/string.lua" <<LUA
local function run(n)
  local i, s = 0, ""
  while i < n do
    i = i + 1
    s = s .. string.upper(string.sub("abcdefghij", i % 10 + 1, i % 10 + 1))
    if i % 100 == 0 then s = "" end
  end
end
local t = os.clock(); run($n); print(os.clock() - t)
LUA
cat >"$work/list.lua" <<LUA
local function run(reps)
  local r = 0
  while r < reps do
    r = r + 1
    local l = {}
    local i = 0
    while i < 10000 do
      i = i + 1
      l[#l + 1] = "item" .. i
    end
    local j, c = 1, 0
    local x = l[j]; j = j + 1
    while j <= #l + 1 do
      c = c + 1
      x = l[j]; j = j + 1
    end
  end
end
local t = os.clock(); run($reps); print(os.clock() - t)
LUA

# --- the BASICs: the count loop only ---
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
cat >"$work/loop.yab" <<YAB
i = 0
s\$ = ""
while (i < $n)
  i = i + 1
  s\$ = s\$ + "x"
  if (mod(i, 100) = 0) s\$ = ""
wend
YAB

# --- the Taluma loops inside the real program under Wine ---
ostrel="$root/build/win/runtime/app/ostrel.exe"
talpack="$root/build/host/tools/talpack/talpack"
wine_ready=0
if [[ -x "$talpack" && -f "$ostrel" ]] && command -v wine >/dev/null; then
  # shellcheck source=/dev/null
  source "$root/scripts/testenv.sh"
  testenv_start "$root/build/win" >/dev/null 2>&1 && wine_ready=1
fi
wine_seconds() {  # loop
  { echo '%T = @datetime()'; cat "$work/$1.tal"; echo '%U = @datetime()'
    echo 'LIST CREATE, 9'; echo 'LIST ADD, 9, %T'; echo 'LIST ADD, 9, %U'; echo 'LIST SAVEFILE, 9, %1'; } >"$work/$1.w.tal"
  "$talpack" "$work/$1.w.tal" -o "$work/$1.exe" --runtime "$ostrel" >/dev/null
  rm -f "$work/$1.time"
  (cd "$work" && timeout 600 wine "$1.exe" "Z:${work//\//\\}\\$1.time" </dev/null >/dev/null 2>&1)
  tr -d '\r' <"$work/$1.time" | awk 'NR == 1 { t = $1 } NR == 2 { printf "%.6f\n", ($1 - t) * 86400 }'
}

declare -A per=([count]=$((4 * n)) [string]=$((4 * n)) [list]=$((60000 * reps)))
for loop in count string list; do
  k=${per[$loop]}
  contenders=(tclsh taluma lua)
  if ((wine_ready)); then contenders+=(wine); fi
  race "$loop" "${contenders[@]}"
  tclRate[$loop]=$(awk -v k="$k" -v s="${bestTime[tclsh]}" 'BEGIN { print k / s }')
  report "$loop" tclsh "${bestTime[tclsh]}" "$k"
  report "$loop" taluma "${bestTime[taluma]}" "$k"
  report "$loop" "taluma (text)" "$("$root/build/host/bench/runtime/loop_bench" "$work/$loop.tal" text)" "$k"
  if ((wine_ready)); then report "$loop" "ostrel (Wine)" "${bestTime[wine]}" "$k"; fi
  report "$loop" lua5.4 "${bestTime[lua]}" "$k"
  if [[ $loop == count ]]; then
    report "$loop" yabasic "$(timed yabasic "$work/loop.yab")" "$k"
    report "$loop" bwbasic "$(cd "$work" && timed bwbasic loop.bas)" "$k"
  fi
done
if ((wine_ready)); then testenv_stop >/dev/null 2>&1; fi
