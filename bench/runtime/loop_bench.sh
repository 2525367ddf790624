#!/usr/bin/env bash
# Statements per second of five loops in Taluma and, in the same run, in tclsh and Lua 5.4 (the
# counting loop also in yabasic and bwbasic), each loop written the same way in every language:
#   count   the loop test, an integer add, a one-character append (emptied every 100 iterations) and
#           an IF comparison: four statements per iteration;
#   string  the same with the character an upper-cased one-character substring (@upper, @substr);
#   list    10,000 items added to a list, then walked with @next: three statements per item each way,
#           repeated N/20000 times (at least once);
#   split   a text of 200 items cut at its separators with @pos and @substr, each item upper-cased and
#           joined again: four statements per item, N/250 times;
#   fibo    a recursive user-defined function, fibo(15) N/125 times: two statements per call.
# Every contender leaves its loop's result, and the results must agree byte for byte.
# Taluma runs natively (prepared lines, and every line read as text for comparison) and, when the
# Windows build is there, inside the real ostrel.exe under Wine (the release build's when there is
# one), timed by the script with @datetime(). Every figure is the best of RUNS rounds (3 unless set),
# the contenders of a loop taking turns in each round: timings on a shared machine only ever come
# out slower than the code is.
# CALLGRIND=1 adds, per loop, the instructions the native executor spends on one iteration (one
# pass, item or call), from two callgrind runs of different sizes.
# Run after scripts/build.sh: [RUNS=k] [LOOPS="count fibo"] [CALLGRIND=1] bench/runtime/loop_bench.sh [--env DIR] [N]
#   --env DIR  the test environment (Wine prefix, sound server) to run ostrel.exe in. One already started
#              for DIR in the calling shell (scripts/testenv.sh) is used as it is and left running;
#              otherwise the benchmark starts its own there and stops it again. Default: build/bench-env,
#              so that no one else's Wine server is stopped under them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
envdir="$root/build/bench-env"
if [[ ${1:-} == --env ]]; then
  envdir=$2
  shift 2
fi
n=${1:-1000000}
runs=${RUNS:-3}
loops=${LOOPS:-count string list split fibo}
work=$(mktemp -d)
loop_bench="$root/build/host/bench/runtime/loop_bench"

now() { date +%s.%N; }
declare -A tclRate
report() {  # loop name seconds statements
  awk -v loop="$1" -v name="$2" -v s="$3" -v k="$4" -v tcl="${tclRate[$1]:-0}" 'BEGIN {
    rate = k / s
    if (tcl > 0) printf "%-7s %-14s %8.3f s %14.0f statements/s  %6.2f x tclsh\n", loop, name, s, rate, rate / tcl
    else printf "%-7s %-14s %8.3f s %14.0f statements/s\n", loop, name, s, rate }'
}
timed() { local t0; t0=$(now); "$@" </dev/null >/dev/null 2>&1; echo "$(now) - $t0" | bc -l; }

# Each contender's run prints its seconds on one line and the loop's result on the next.
# The least of each contender's timings over `runs` rounds, every round running each contender once
# in turn: this machine's speed drifts over seconds, and taking turns gives each the same chances.
declare -A bestTime result
race() {  # loop name...; each name is a function `run_<name> loop`
  local loop=$1 k name out seconds
  shift
  for name in "$@"; do bestTime[$name]=; done
  for ((k = 0; k < runs; ++k)); do
    for name in "$@"; do
      out=$("run_$name" "$loop")
      seconds=${out%%$'\n'*}
      result[$name]=${out#*$'\n'}
      if [[ -z ${bestTime[$name]} ]] || awk -v a="$seconds" -v b="${bestTime[$name]}" 'BEGIN { exit !(a < b) }'; then
        bestTime[$name]=$seconds
      fi
    done
  done
  for name in "$@"; do
    if [[ ${result[$name]} != "${result[$1]}" ]]; then
      echo "$loop: $name left \"${result[$name]:0:80}\", $1 left \"${result[$1]:0:80}\"" >&2
      exit 1
    fi
  done
}
run_tclsh() { tclsh "$work/$1.tcl"; }
run_taluma() { "$loop_bench" "$work/$1.tal"; }
run_text() { "$loop_bench" "$work/$1.tal" text; }
run_wine() { wine_seconds "$1"; }
run_lua() { lua5.4 "$work/$1.lua"; }

# The split loop's text: "item1|item2|...|item200|".
items=$(for ((i = 1; i <= 200; ++i)); do printf 'item%d|' "$i"; done)

# write_loops SIZE... : the five loops' scripts in $work, count and string of `n` iterations, list,
# split and fibo of `reps` rounds. Results go to %Z in Taluma.
write_loops() {
  local n=$1 listReps=$2 splitReps=$3 fiboReps=$4
  # --- Taluma: stored lines, as the packer leaves them ---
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
%Z = %I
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
%Z = %I%S
TAL
  cat >"$work/list.tal" <<TAL
%R = 0
LIST CREATE, 1
WHILE @greater($listReps,%R)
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
%Z = %C
TAL
  cat >"$work/split.tal" <<TAL
%W = $items
%R = 0
WHILE @greater($splitReps,%R)
%R = @sum(%R,1)
%S = %W
%J =
%P = @pos(|,%S)
WHILE @greater(%P,0)
%J = %J@upper(@substr(%S,1,@pred(%P)))|
%S = @substr(%S,@succ(%P),@len(%S))
%P = @pos(|,%S)
WEND
WEND
%Z = %J
TAL
  cat >"$work/fibo.tal" <<TAL
%R = 0
WHILE @greater($fiboReps,%R)
%R = @sum(%R,1)
%F = @FIBO(15)
WEND
%Z = %F
EXIT
:FIBO
IF @greater(2,%1)
EXIT %1
END
EXIT @sum(@FIBO(@pred(%1)),@FIBO(@diff(%1,2)))
TAL

  # --- Tcl ---
  local timing='set t [clock microseconds]; set z [run]; puts [expr {([clock microseconds] - $t) / 1e6}]; puts $z'
  cat >"$work/count.tcl" <<TCL
proc run {} {
  set i 0
  set s ""
  while {\$i < $n} {
    set i [expr {\$i + 1}]
    append s x
    if {\$i % 100 == 0} { set s "" }
  }
  return \$i
}
$timing
TCL
  cat >"$work/string.tcl" <<TCL
proc run {} {
  set i 0
  set s ""
  while {\$i < $n} {
    set i [expr {\$i + 1}]
    append s [string toupper [string range "abcdefghij" [expr {\$i % 10}] [expr {\$i % 10}]]]
    if {\$i % 100 == 0} { set s "" }
  }
  return \$i\$s
}
$timing
TCL
  cat >"$work/list.tcl" <<TCL
proc run {} {
  set r 0
  while {\$r < $listReps} {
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
  return \$c
}
$timing
TCL
  cat >"$work/split.tcl" <<TCL
proc run {} {
  set t "$items"
  set r 0
  while {\$r < $splitReps} {
    incr r
    set s \$t
    set j ""
    set p [string first "|" \$s]
    while {\$p >= 0} {
      append j [string toupper [string range \$s 0 [expr {\$p - 1}]]] "|"
      set s [string range \$s [expr {\$p + 1}] end]
      set p [string first "|" \$s]
    }
  }
  return \$j
}
$timing
TCL
  cat >"$work/fibo.tcl" <<TCL
proc fibo {n} {
  if {\$n < 2} { return \$n }
  return [expr {[fibo [expr {\$n - 1}]] + [fibo [expr {\$n - 2}]]}]
}
proc run {} {
  set r 0
  while {\$r < $fiboReps} {
    incr r
    set f [fibo 15]
  }
  return \$f
}
$timing
TCL

  # --- Lua 5.4 ---
  timing='local t = os.clock(); local z = run(); print(os.clock() - t); print(z)'
  cat >"$work/count.lua" <<LUA
local function run()
  local i, s = 0, ""
  while i < $n do
    i = i + 1
    s = s .. "x"
    if i % 100 == 0 then s = "" end
  end
  return i
end
$timing
LUA
  cat >"$work/string.lua" <<LUA
local function run()
  local i, s = 0, ""
  while i < $n do
    i = i + 1
    s = s .. string.upper(string.sub("abcdefghij", i % 10 + 1, i % 10 + 1))
    if i % 100 == 0 then s = "" end
  end
  return i .. s
end
$timing
LUA
  cat >"$work/list.lua" <<LUA
local function run()
  local r, c = 0, 0
  while r < $listReps do
    r = r + 1
    local l = {}
    local i = 0
    while i < 10000 do
      i = i + 1
      l[#l + 1] = "item" .. i
    end
    local j = 1
    c = 0
    local x = l[j]; j = j + 1
    while j <= #l + 1 do
      c = c + 1
      x = l[j]; j = j + 1
    end
  end
  return c
end
$timing
LUA
  cat >"$work/split.lua" <<LUA
local function run()
  local t = "$items"
  local r, j = 0, ""
  while r < $splitReps do
    r = r + 1
    local s = t
    j = ""
    local p = string.find(s, "|", 1, true)
    while p do
      j = j .. string.upper(string.sub(s, 1, p - 1)) .. "|"
      s = string.sub(s, p + 1, #s)
      p = string.find(s, "|", 1, true)
    end
  end
  return j
end
$timing
LUA
  cat >"$work/fibo.lua" <<LUA
local function fibo(n)
  if n < 2 then return n end
  return fibo(n - 1) + fibo(n - 2)
end
local function run()
  local r, f = 0, 0
  while r < $fiboReps do
    r = r + 1
    f = fibo(15)
  end
  return f
end
$timing
LUA
}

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
ostrel="$root/build/release/runtime/app/ostrel.exe"
[[ -f $ostrel ]] || ostrel="$root/build/win/runtime/app/ostrel.exe"
talpack="$root/build/host/tools/talpack/talpack"
wine_ready=0
own_env=0
if [[ -x "$talpack" && -f "$ostrel" ]] && command -v wine >/dev/null; then
  mkdir -p "$envdir"
  envdir=$(cd "$envdir" && pwd)
  if [[ ${WINEPREFIX:-} == "$envdir/wineprefix" && -n ${PULSE_SERVER:-} ]]; then
    wine_ready=1
  else
    # shellcheck source=/dev/null
    source "$root/scripts/testenv.sh"
    testenv_start "$envdir" >/dev/null 2>&1 && wine_ready=1 && own_env=1
  fi
fi
cleanup() {
  if ((own_env)); then testenv_stop >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT
wine_seconds() {  # loop
  # The script's own lines between two readings of the clock, its result saved before its EXIT (or
  # at its end), where the user-defined functions start.
  local saved='%U = @datetime()\nLIST CREATE, 9\nLIST ADD, 9, %T\nLIST ADD, 9, %U\nLIST ADD, 9, %Z\nLIST SAVEFILE, 9, %1'
  { echo '%T = @datetime()'
    awk -v saved="$saved" '!done && $0 == "EXIT" { print saved; done = 1 } { print } END { if (!done) print saved }' "$work/$1.tal"
  } >"$work/$1.w.tal"
  "$talpack" "$work/$1.w.tal" -o "$work/$1.exe" --runtime "$ostrel" >/dev/null
  rm -f "$work/$1.time"
  (cd "$work" && timeout 600 wine "$1.exe" "Z:${work//\//\\}\\$1.time" </dev/null >/dev/null 2>&1)
  tr -d '\r' <"$work/$1.time" | awk 'NR == 1 { t = $1 } NR == 2 { printf "%.6f\n", ($1 - t) * 86400 } NR == 3 { print }'
}

listReps=$((n / 20000)); ((listReps >= 1)) || listReps=1
splitReps=$((n / 250)); ((splitReps >= 1)) || splitReps=1
fiboReps=$((n / 125)); ((fiboReps >= 1)) || fiboReps=1
write_loops "$n" "$listReps" "$splitReps" "$fiboReps"
declare -A per=([count]=$((4 * n)) [string]=$((4 * n)) [list]=$((60000 * listReps)) [split]=$((805 * splitReps + 1))
                [fibo]=$((3946 * fiboReps + 3 * fiboReps + 1)))
for loop in $loops; do
  k=${per[$loop]}
  contenders=(tclsh taluma lua)
  if ((wine_ready)); then contenders+=(wine); fi
  race "$loop" "${contenders[@]}"
  tclRate[$loop]=$(awk -v k="$k" -v s="${bestTime[tclsh]}" 'BEGIN { print k / s }')
  report "$loop" tclsh "${bestTime[tclsh]}" "$k"
  report "$loop" taluma "${bestTime[taluma]}" "$k"
  runs=1 race "$loop" text
  report "$loop" "taluma (text)" "${bestTime[text]}" "$k"
  if ((wine_ready)); then report "$loop" "ostrel (Wine)" "${bestTime[wine]}" "$k"; fi
  report "$loop" lua5.4 "${bestTime[lua]}" "$k"
  awk -v t="${bestTime[taluma]}" -v l="${bestTime[lua]}" -v w="${bestTime[wine]:-0}" -v loop="$loop" 'BEGIN {
    printf "%-7s taluma / lua5.4: %.2f of its time natively", loop, t / l
    if (w > 0) printf ", %.2f inside ostrel.exe", w / l
    printf "\n" }'
  if [[ $loop == count ]]; then
    report "$loop" yabasic "$(timed yabasic "$work/loop.yab")" "$k"
    report "$loop" bwbasic "$(cd "$work" && timed bwbasic loop.bas)" "$k"
  fi
done

# Instructions per iteration: two runs whose sizes differ by one unit of `per_unit` iterations, so
# start-up and the loop's set-up cancel out.
if [[ ${CALLGRIND:-0} == 1 ]]; then
  declare -A unit=([count]="pass 20000" [string]="pass 20000" [list]="item 10000" [split]="item 200" [fibo]="call 1973")
  instructions() {  # loop
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$loop_bench" "$work/$1.tal" 2>&1 >/dev/null |
      awk '/Collected/ { print $NF }'
  }
  for loop in $loops; do
    write_loops 20000 1 1 1
    a=$(instructions "$loop")
    write_loops 40000 2 2 2
    b=$(instructions "$loop")
    read -r name count <<<"${unit[$loop]}"
    awk -v a="$a" -v b="$b" -v c="$count" -v loop="$loop" -v name="$name" \
      'BEGIN { printf "%-7s callgrind: %.0f instructions per %s\n", loop, (b - a) / c, name }'
  done
fi
