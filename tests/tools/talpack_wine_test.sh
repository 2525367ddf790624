#!/usr/bin/env bash
# The packer on the build host binds a script into the Windows runtime; the program then runs under
# Wine, and boxreader.exe reads and presses its message boxes. Skipped (77) without the Windows build
# or a running test environment.
set -u
talpack=$1 winbuild=$2
ostrel=$winbuild/runtime/app/ostrel.exe
boxreader=$winbuild/tests/support/boxreader.exe
[ -f "$ostrel" ] && [ -f "$boxreader" ] && command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || {
  echo "skipped: needs $ostrel, $boxreader, wine and scripts/testenv.sh"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

printf 'INFO Packed on the build host\n  INFO %%1\n' >"$work/setup.tlm"
"$talpack" "$work/setup.tlm" -o "$work/setup.exe" --runtime "$ostrel" || { echo "FAIL: talpack"; exit 1; }

timeout 60 wine "$work/setup.exe" "two words" </dev/null >"$work/run.out" 2>&1 &
run=$!
expect_box() {
  timeout 30 wine "$boxreader" --title Taluma --timeout 20000 </dev/null >"$work/box.out" 2>&1
  local got
  got=$(tr -d '\r' <"$work/box.out")
  if [ "$got" != "$1" ]; then printf 'FAIL: expected\n%s\ngot\n%s\n' "$1" "$got"; fail=1; fi
  sleep 0.5  # the box closes before the next one is looked for
}
expect_box $'title=Taluma\ntext=Packed on the build host\nicon=information\nbuttons=OK'
expect_box $'title=Taluma\ntext=two words\nicon=information\nbuttons=OK'
wait $run
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: setup.exe ended with $rc"; fail=1; }
exit $fail
