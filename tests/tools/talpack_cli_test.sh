#!/usr/bin/env bash
# talpack from the command line: what it writes, and how it refuses bad scripts (exit status 2, the
# source line named, no output file).
set -u
talpack=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

printf 'INFO one\n\t  INFO %%%%name\n' >"$work/ok.tlm"
"$talpack" "$work/ok.tlm" --container "$work/ok.bin"
check "a good script packs" '[ $? -eq 0 ] && [ -s "$work/ok.bin" ]'
check "the container starts with the marker" '[ "$(head -c4 "$work/ok.bin" | od -An -tx1 | tr -d " ")" = 0bfeffff ]'

# Each bad script: its name, its text (printf format), the line talpack must name.
expect_refused() {
  local name=$1 line=$3
  printf "$2" >"$work/$name.tlm"
  "$talpack" "$work/$name.tlm" --container "$work/$name.bin" 2>"$work/$name.err"
  local rc=$?
  check "$name: exit status 2 (got $rc)" '[ $rc -eq 2 ]'
  check "$name: no output file" '[ ! -e "$work/$name.bin" ] && [ ! -e "$work/$name.bin.tmp" ]'
  check "$name: names line $line ($(cat "$work/$name.err"))" 'grep -q "$name.tlm:$line:" "$work/$name.err"'
}
expect_refused nul 'INFO a\nINFO b\x00c\n' 2
expect_refused longline "REM x\nREM x\nINFO %02623d\n" 3
{ for i in $(seq 1 256); do echo "%%v$i = $i"; done; echo 'INFO %%one_too_many'; } >"$work/names.src"
expect_refused names "$(sed 's/%/%%/g' "$work/names.src")\n" 257
# About 1.1 MB of text that does not pack below 999000 bytes.
head -c 3000000 /dev/urandom | tr -d '\000\r\n' | fold -w 2000 >"$work/big.src"
"$talpack" "$work/big.src" --container "$work/big.bin" --no-check 2>"$work/big.err"
rc=$?
check "big: exit status 2 (got $rc)" '[ $rc -eq 2 ] && [ ! -e "$work/big.bin" ]'
check "big: says so ($(cat "$work/big.err"))" 'grep -q "packs beyond 999000" "$work/big.err"'

# The check: findings on standard output with --check, on standard error when packing, which a script
# with errors does not get past unless --no-check is given.
printf 'INFO a\nFROB x\n' >"$work/bad.tlm"
"$talpack" "$work/bad.tlm" --container "$work/bad.bin" 2>"$work/bad.err"
check "packing a script with errors: status 2, nothing written" '[ $? -eq 2 ] && [ ! -e "$work/bad.bin" ]'
check "and the finding at its line ($(cat "$work/bad.err"))" 'grep -q "bad.tlm:2: error: unknown command word FROB" "$work/bad.err"'
"$talpack" "$work/bad.tlm" --container "$work/bad.bin" --no-check 2>/dev/null
check "--no-check packs it" '[ $? -eq 0 ] && [ -s "$work/bad.bin" ]'
out=$("$talpack" --check "$work/bad.tlm" 2>/dev/null)
check "--check: status 2 and the finding on standard output ($out)" '[ $? -eq 2 ] && grep -q ":2: error:" <<<"$out"'
printf 'INFO a, b\n' >"$work/warn.tlm"
"$talpack" --check "$work/warn.tlm" >/dev/null
check "--check with a warning: status 0" '[ $? -eq 0 ]'
"$talpack" --check --strict "$work/warn.tlm" >/dev/null
check "--check --strict with a warning: status 1" '[ $? -eq 1 ]'
"$talpack" --check "$work/warn.tlm" -o "$work/x.exe" 2>/dev/null
check "--check with an output: usage, status 1, nothing written" '[ $? -eq 1 ] && [ ! -e "$work/x.exe" ]'

# Usage and file problems are status 1.
"$talpack" 2>/dev/null
check "no arguments: status 1" '[ $? -eq 1 ]'
"$talpack" "$work/ok.tlm" -o "$work/x.exe" --runtime "$work/missing.exe" 2>/dev/null
check "missing runtime: status 1, no output" '[ $? -eq 1 ] && [ ! -e "$work/x.exe" ]'
"$talpack" "$work/ok.tlm" -o "$work/x.exe" --runtime "$work/ok.tlm" 2>/dev/null
check "a runtime that is no program: status 1" '[ $? -eq 1 ] && [ ! -e "$work/x.exe" ]'

# Hostile files and names: status 1, one line that says what is wrong, nothing written anywhere.
mkdir "$work/hostile" "$work/hostile/outdir"
cp "$work/ok.tlm" "$work/hostile/ok.tlm"
expect_file_refused() {
  local what=$1 message=$2; shift 2
  local before after
  before=$(cd "$work/hostile" && find . | sort)
  timeout 60 "$talpack" "$@" 2>"$work/hostile.err"
  local rc=$?
  after=$(cd "$work/hostile" && find . | sort)
  check "$what: exit status 1 (got $rc)" '[ $rc -eq 1 ]'
  check "$what: says \"$message\" ($(cat "$work/hostile.err"))" 'grep -qF "$message" "$work/hostile.err"'
  check "$what: one line" '[ "$(wc -l <"$work/hostile.err")" -eq 1 ]'
  check "$what: nothing written" '[ "$before" = "$after" ]'
}
h=$work/hostile
expect_file_refused "a folder as the script" "is a folder, not a file" "$h" --container "$h/x.bin"
expect_file_refused "a folder as the runtime" "is a folder, not a file" "$h/ok.tlm" -o "$h/x.exe" --runtime "$h"
expect_file_refused "-o naming a folder" "cannot write $h/outdir: it is a folder" "$h/ok.tlm" -o "$h/outdir" --runtime "$talpack"
expect_file_refused "--container naming a folder" "cannot write $h/outdir: it is a folder" "$h/ok.tlm" --container "$h/outdir"
expect_file_refused "a script that never ends" "is larger than 32 MiB" /dev/zero --container "$h/x.bin"
expect_file_refused "a runtime that never ends" "is larger than 64 MiB" "$h/ok.tlm" -o "$h/x.exe" --runtime /dev/zero
# An output that is one of the inputs, or not a regular file, is refused before anything is read.
printf 'runtime' >"$h/rt.exe"
printf 'data' >"$h/data.txt"
ln -s "$h/data.txt" "$h/link.exe"
expect_file_refused "-o naming the script" "cannot write $h/ok.tlm: it is the input" "$h/ok.tlm" -o "$h/ok.tlm" --runtime "$h/rt.exe"
expect_file_refused "--container naming the script" "it is the input" "$h/ok.tlm" --container "$h/./ok.tlm"
expect_file_refused "-o naming the runtime" "it is the input $h/rt.exe" "$h/ok.tlm" -o "$h/rt.exe" --runtime "$h/rt.exe"
expect_file_refused "-o naming a resource file" "it is the input $h/data.txt" "$h/ok.tlm" -o "$h/data.txt" --runtime "$h/rt.exe" --resource FILE D "$h/data.txt"
expect_file_refused "-o naming a link" "it exists and is not a regular file" "$h/ok.tlm" -o "$h/link.exe" --runtime "$h/rt.exe"
expect_file_refused "-o naming a device" "cannot write /dev/full: it exists and is not a regular file" "$h/ok.tlm" -o /dev/full --runtime "$h/rt.exe"
check "the device is still a device" '[ -c /dev/full ]'

# A file that happens to carry the name of a temporary file is not ours to overwrite, and the
# temporary file talpack does use is gone afterwards.
printf 'precious' >"$work/keep.bin.tmp"
"$talpack" "$work/ok.tlm" --container "$work/keep.bin"
check "beside OUT.tmp: status 0" '[ $? -eq 0 ] && [ -s "$work/keep.bin" ]'
check "OUT.tmp untouched" '[ "$(cat "$work/keep.bin.tmp")" = precious ]'
check "no temporary file left" '[ -z "$(find "$work" -maxdepth 1 -name "keep.bin.*" ! -name keep.bin.tmp)" ]'

# A byte-order mark from an editor is dropped: the script packs as it would without one.
printf '\xEF\xBB\xBF:START\nINFO one\n' >"$work/bom.tlm"
"$talpack" "$work/bom.tlm" --container "$work/bom.bin"
check "a script with a byte-order mark packs" '[ $? -eq 0 ] && [ -s "$work/bom.bin" ]'
exit $fail
