#!/usr/bin/env bash
# dist/setup.exe under Wine: a silent install checked from outside (files and their bytes, shortcuts,
# the uninstall entry), a silent removal that keeps a user file, and a damaged package that installs
# nothing. Skipped (77) without dist/setup.exe, the Windows build or a running test environment.
set -u
root=$1 winbuild=$2
setup=$root/dist/setup.exe trainer=$root/build/release/trainer/dahdit.exe
boxreader=$winbuild/tests/support/boxreader.exe
[ -f "$setup" ] && [ -f "$trainer" ] && [ -f "$boxreader" ] && command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || {
  echo "skipped: needs $setup (scripts/build.sh), $boxreader, wine and scripts/testenv.sh"; exit 77; }
# Wine's menu builder would copy shortcuts into the Linux desktop's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
users=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dahdit"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dahdit'
dir=$WINEPREFIX/drive_c/DahditTest$$
value() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }

start=$(date +%s.%N)
timeout 120 wine "$setup" /S "/D=C:\\DahditTest$$" </dev/null >/dev/null 2>&1
rc=$?
echo "silent install: $(echo "$(date +%s.%N) - $start" | bc) s, setup.exe $(stat -c %s "$setup") bytes"
check "setup.exe /S ends with status 0 (got $rc)" '[ $rc -eq 0 ]'
check "the trainer's bytes" 'cmp -s "$trainer" "$dir/Dahdit.exe"'
check "read-me and licence" 'cmp -s "$root/package/ReadMe.txt" "$dir/ReadMe.txt" && cmp -s "$root/package/License.txt" "$dir/License.txt"'
check "uninstall.exe is setup.exe" 'cmp -s "$setup" "$dir/uninstall.exe"'
check "the Start-menu shortcut is a shell link" '[ "$(head -c4 "$menu/Dahdit.LNK" 2>/dev/null | od -An -tx1 | tr -d " ")" = 4c000000 ]'
check "the desktop shortcut" '[ -s "$users/Desktop/Dahdit.LNK" ]'
check "the install log lists the trainer" 'grep -q "^FILE|C:\\\\DahditTest$$\\\\Dahdit.exe" "$dir/install.log"'
check "display name" '[ "$(value DisplayName)" = Dahdit ]'
check "publisher and version" '[ "$(value Publisher)" = Quenby ] && [ "$(value DisplayVersion)" = 1.0.0 ]'
check "install location" '[ "$(value InstallLocation)" = "C:\\DahditTest$$" ]'
check "icon" '[ "$(value DisplayIcon)" = "C:\\DahditTest$$\\Dahdit.exe,0" ]'
check "quiet uninstall command" '[ "$(value QuietUninstallString)" = "\"C:\\DahditTest$$\\uninstall.exe\" /S" ]'
size=$(value EstimatedSize)
check "estimated size in KB ($size)" '[ $((size)) -ge $(( ($(stat -c %s "$trainer") + $(stat -c %s "$setup")) / 1024 )) ]'

echo "my practice text" >"$dir/mine.txt"
timeout 120 wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
rc=$?
check "uninstall.exe /S ends with status 0 (got $rc)" '[ $rc -eq 0 ]'
for i in $(seq 50); do [ -e "$dir/uninstall.exe" ] || break; sleep 0.2; done
check "only the user's file is left: $(ls "$dir" | tr '\n' ' ')" '[ "$(ls "$dir")" = mine.txt ]'
check "shortcuts gone" '[ ! -e "$menu" ] && [ ! -e "$users/Desktop/Dahdit.LNK" ]'
check "uninstall entry gone" '! wine reg query "$key" </dev/null >/dev/null 2>&1'
rm -rf "$dir"

# One byte of the embedded trainer flipped: refused with a message, nothing installed.
python3 - "$setup" "$trainer" "$work/damaged.exe" <<'PY'
import sys
setup, trainer, out = (open(p, 'rb').read() if i < 2 else p for i, p in enumerate(sys.argv[1:]))
at = setup.find(trainer[:4096]) + 5000
assert at > 5000
open(out, 'wb').write(setup[:at] + bytes([setup[at] ^ 1]) + setup[at + 1:])
PY
# Silent: no message box may wait for a user; the exit status says it failed.
rc=0
timeout 60 wine "$work/damaged.exe" /S "/D=C:\\DahditTest$$" </dev/null >/dev/null 2>&1 || rc=$?
check "the damaged package ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
check "the damaged package installs nothing" '[ ! -e "$dir" ]'
check "and says why" 'grep -q "damaged (Dahdit.exe)" "$users/Temp/DahditSetup-error.txt"'
exit $fail
