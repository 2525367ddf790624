#!/usr/bin/env bash
# dist/setup.exe under Wine: a silent install checked from outside (files and their bytes, a
# payload-free uninstaller of its own, shortcuts, the uninstall entry), the installed trainer's window,
# an upgrade in place that keeps the settings, failed installs rolled back, a silent removal that keeps
# a user file and leaves nothing behind, a damaged package that installs nothing, and a signed copy
# that still installs. Skipped (77) without dist/setup.exe, the Windows
# build or a running test environment.
set -u
root=$1 winbuild=$2
setup=$root/dist/setup.exe trainer=$root/build/release/trainer/dahdit.exe
windowwait=$winbuild/tests/package/windowwait.exe
[ -f "$setup" ] && [ -f "$trainer" ] && [ -f "$windowwait" ] && command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || {
  echo "skipped: needs $setup (scripts/build.sh), $windowwait, wine and scripts/testenv.sh"; exit 77; }
# Wine's menu builder would copy shortcuts into the Linux desktop's menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="
work=$(mktemp -d)
locked=()
trap 'for d in "${locked[@]}"; do unlock "$d"; done; rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
users=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
# A run killed part-way leaves its parked uninstaller or staging folder behind; the checks are about this run.
rm -rf "$users/Temp"/DahditUninstall*.exe "$users/Temp"/DahditSetup-[0-9]*.tmp
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dahdit"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dahdit'
dir=$WINEPREFIX/drive_c/DahditTest$$
settings='HKCU\Software\Quenby\Dahdit'
errfile=$users/Temp/DahditSetup-error.txt
install() { timeout 120 wine "$1" /S "/D=$2" </dev/null >/dev/null 2>&1; }
# A folder nothing can be written into, not even by root (the tests may run as root): immutable.
lock() {
  if chattr +i "$1" 2>/dev/null || { [ "$(id -u)" != 0 ] && chmod 555 "$1"; }; then locked+=("$1"); return 0; fi
  echo "cannot make $1 unwritable: its rollback case is skipped"; return 1
}
unlock() { chattr -i "$1" 2>/dev/null; chmod 755 "$1" 2>/dev/null; }
value() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# A run's own staging folder and kept entry are gone once it has ended.
leftovers() {
  [ -z "$(ls "$users/Temp" | grep '^DahditSetup-[0-9]*\.tmp$')" ] &&
    ! wine reg query 'HKCU\Software\Quenby' </dev/null 2>/dev/null | tr -d '\r' | grep -q 'DahditSetup-'
}

start=$(date +%s.%N)
timeout 120 wine "$setup" /S "/LOG=C:\\DahditTest$$.log" "/D=C:\\DahditTest$$" </dev/null >/dev/null 2>&1
rc=$?
echo "silent install: $(echo "$(date +%s.%N) - $start" | bc) s, setup.exe $(stat -c %s "$setup") bytes"
check "setup.exe /S ends with status 0 (got $rc)" '[ $rc -eq 0 ]'
check "the trainer's bytes" 'cmp -s "$trainer" "$dir/Dahdit.exe"'
runlog=$WINEPREFIX/drive_c/DahditTest$$.log
check "/LOG= wrote every step" 'grep -q "^Writing C:.DahditTest$$.Dahdit.exe" "$runlog" && grep -q "^Writing the uninstall entry" "$runlog" && grep -q "^Installed in C:.DahditTest$$" "$runlog"'
rm -f "$runlog"

# The usage: a box for /?, the error file and status 2 for an unknown switch in a silent run.
boxreader=$winbuild/tests/support/boxreader.exe
wine "$setup" /? </dev/null >/dev/null 2>&1 &
usagepid=$!
box=$(timeout 60 wine "$boxreader" --title "Dahdit Setup" --timeout 30000 </dev/null 2>&1 | tr -d '\r')
wait $usagepid
rc=$?
check "setup.exe /? shows the usage and ends with status 2 (got $rc): $(echo "$box" | head -3 | tr '\n' ' ')" \
  '[ $rc -eq 2 ] && [[ "$box" == *"/S"* ]] && [[ "$box" == *"/D=FOLDER"* ]] && [[ "$box" == *"/uninstall"* ]]'
rm -f "$errfile"
timeout 60 wine "$setup" /S /X </dev/null >/dev/null 2>&1
rc=$?
check "an unknown switch: status 2 and the usage in the error file (got $rc)" \
  '[ $rc -eq 2 ] && grep -q "Unknown switch /X" "$errfile" && grep -q "/uninstall" "$errfile"'
check "read-me and licence" 'cmp -s "$root/package/ReadMe.txt" "$dir/ReadMe.txt" && cmp -s "$root/package/License.txt" "$dir/License.txt"'
# The uninstaller is the runtime and the script alone, with its own version description.
check "uninstall.exe carries no payload: $(stat -c %s "$dir/uninstall.exe") of setup.exe's $(stat -c %s "$setup") bytes" \
  '[ $(stat -c %s "$dir/uninstall.exe") -lt $(( $(stat -c %s "$setup") - 100000 )) ]'
check "uninstall.exe describes itself as the uninstaller" \
  'strings -el "$dir/uninstall.exe" | grep -qx "Dahdit Uninstall" && ! strings -el "$dir/uninstall.exe" | grep -qx "Dahdit Setup"'
cp "$dir/uninstall.exe" "$work/uninstall.exe"
check "the Start-menu shortcut is a shell link" '[ "$(head -c4 "$menu/Dahdit.LNK" 2>/dev/null | od -An -tx1 | tr -d " ")" = 4c000000 ]'
check "the desktop shortcut" '[ -s "$users/Desktop/Dahdit.LNK" ]'
check "the install log lists the trainer" 'grep -q "^FILE|C:\\\\DahditTest$$\\\\Dahdit.exe" "$dir/install.log"'
check "display name" '[ "$(value DisplayName)" = Dahdit ]'
check "publisher and version" '[ "$(value Publisher)" = Quenby ] && [ "$(value DisplayVersion)" = 1.0.0 ]'
check "install location" '[ "$(value InstallLocation)" = "C:\\DahditTest$$" ]'
check "icon" '[ "$(value DisplayIcon)" = "C:\\DahditTest$$\\Dahdit.exe,0" ]'
check "quiet uninstall command" '[ "$(value QuietUninstallString)" = "\"C:\\DahditTest$$\\uninstall.exe\" /S" ]'
size=$(value EstimatedSize)
check "estimated size in KB ($size)" '[ $((size)) -ge $(( ($(stat -c %s "$trainer") + $(stat -c %s "$dir/uninstall.exe")) / 1024 )) ]'
check "install date and the versions agree" '[ "$(value InstallDate)" = "$(date +%Y%m%d)" ] && [ "$(value VersionMajor)" = 0x1 ] && strings -el "$setup" | grep -qx 1.0.0'

# The installed trainer starts: its main window is found from another process and closed.
wine "$dir/Dahdit.exe" </dev/null >/dev/null 2>&1 &
trainerpid=$!
out=$(timeout 60 wine "$windowwait" --class TMorseMain --title Dahdit --exe "C:\\DahditTest$$\\Dahdit.exe" --close --timeout 30000 </dev/null 2>&1 | tr -d '\r')
check "the installed trainer's window appears and closes ($out)" '[[ "$out" == *"title=Dahdit"* ]]'
for i in $(seq 50); do kill -0 $trainerpid 2>/dev/null || break; sleep 0.2; done
check "the trainer has ended" '! kill -0 $trainerpid 2>/dev/null'

# A setting of the user's, an older read-me and an older entry, as an earlier version would leave them.
wine reg add "$settings" /v Speed /t REG_DWORD /d 37 /f </dev/null >/dev/null 2>&1
echo "read-me of the earlier version" >"$dir/ReadMe.txt"
wine reg add "$key" /v DisplayVersion /d 0.9 /f </dev/null >/dev/null 2>&1
logbefore=$(cat "$dir/install.log")

# An upgrade into a folder that can no longer be written fails and leaves the earlier install as it was.
if lock "$dir"; then
  rm -f "$errfile"
  install "$setup" "C:\\DahditTest$$"
  rc=$?
  unlock "$dir"
  check "the failed upgrade ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
  check "and says why: $(cat "$errfile" 2>/dev/null)" 'grep -q "Cannot" "$errfile"'
  check "the earlier files are back" 'grep -q "earlier version" "$dir/ReadMe.txt" && cmp -s "$trainer" "$dir/Dahdit.exe" && cmp -s "$work/uninstall.exe" "$dir/uninstall.exe"'
  check "the earlier entry is back" '[ "$(value DisplayVersion)" = 0.9 ] && [ "$(value DisplayName)" = Dahdit ]'
  check "the earlier log and shortcuts are untouched" '[ "$(cat "$dir/install.log")" = "$logbefore" ] && [ -s "$menu/Dahdit.LNK" ] && [ -s "$users/Desktop/Dahdit.LNK" ]'
  check "no staging folder or kept entry is left" 'leftovers'
fi

# The upgrade in place: new files, the entry rewritten, the user's settings kept, each log entry once.
install "$setup" "C:\\DahditTest$$"
rc=$?
check "the upgrade ends with status 0 (got $rc)" '[ $rc -eq 0 ]'
check "the upgrade's files are the new ones" 'cmp -s "$root/package/ReadMe.txt" "$dir/ReadMe.txt" && cmp -s "$trainer" "$dir/Dahdit.exe"'
check "the upgrade rewrote the entry" '[ "$(value DisplayVersion)" = 1.0.0 ]'
check "the settings are kept" 'wine reg query "$settings" /v Speed </dev/null 2>/dev/null | tr -d "\r" | grep -q "0x25"'
check "the log lists each entry once" '[ -z "$(sort "$dir/install.log" | uniq -d)" ] && [ "$(sort "$dir/install.log")" = "$(echo "$logbefore" | sort)" ]'

echo "my practice text" >"$dir/mine.txt"
timeout 120 wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
rc=$?
check "uninstall.exe /S ends with status 0 (got $rc)" '[ $rc -eq 0 ]'
for i in $(seq 50); do [ -z "$(ls "$users/Temp" | grep -i '^DahditUninstall')" ] && break; sleep 0.2; done
check "only the user's file is left: $(ls "$dir" | tr '\n' ' ')" '[ "$(ls "$dir")" = mine.txt ]'
check "nothing is left in the temporary folder: $(ls "$users/Temp" | grep -E '^Dahdit(Uninstall|Setup-[0-9])' | tr '\n' ' ')" \
  '[ -z "$(ls "$users/Temp" | grep -E "^Dahdit(Uninstall|Setup-[0-9])")" ]'
check "shortcuts gone" '[ ! -e "$menu" ] && [ ! -e "$users/Desktop/Dahdit.LNK" ]'
check "uninstall entry gone" '! wine reg query "$key" </dev/null >/dev/null 2>&1'
rm -rf "$dir"

# A fresh install into an existing folder that cannot be written: nothing is left in it, no entry.
mkdir -p "$dir"
if lock "$dir"; then
  rm -f "$errfile"
  install "$setup" "C:\\DahditTest$$"
  rc=$?
  unlock "$dir"
  check "an unwritable folder ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
  check "and says why: $(cat "$errfile" 2>/dev/null)" 'grep -q "Cannot write" "$errfile"'
  check "nothing is left in the folder: $(ls -A "$dir" | tr '\n' ' ')" '[ -z "$(ls -A "$dir")" ]'
  check "no uninstall entry" '! wine reg query "$key" </dev/null >/dev/null 2>&1'
fi
rm -rf "$dir"

# A failure after the files are in place (the Start-menu folder cannot be written): all of it undone.
mkdir -p "$menu"
if lock "$menu"; then
  rm -f "$errfile"
  install "$setup" "C:\\DahditTest$$\\Sub"
  rc=$?
  unlock "$menu"
  check "a failed shortcut ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
  check "and says why: $(cat "$errfile" 2>/dev/null)" 'grep -q "Start-menu shortcut" "$errfile"'
  check "the folders it made are gone: $(ls -R "$dir" 2>/dev/null | tr '\n' ' ')" '[ ! -e "$dir" ]'
  check "no desktop shortcut, no entry" '[ ! -e "$users/Desktop/Dahdit.LNK" ] && ! wine reg query "$key" </dev/null >/dev/null 2>&1'
fi
rmdir "$menu" 2>/dev/null

# One byte of the embedded (deflated) trainer flipped: refused with a message, nothing installed.
python3 - "$setup" "$trainer" "$work/damaged.exe" <<'PY'
import os, struct, sys
setup, out = open(sys.argv[1], 'rb').read(), sys.argv[3]
marker, size = b'\x89TLZ\r\n\x1a\n', os.path.getsize(sys.argv[2])
# The deflated file that unpacks to the trainer's length (the runtime's code holds the marker too).
at = next(i for i in range(len(setup)) if setup.startswith(marker, i) and struct.unpack_from('<I', setup, i + 8)[0] == size)
at += 5000
open(out, 'wb').write(setup[:at] + bytes([setup[at] ^ 1]) + setup[at + 1:])
PY
# Silent: no message box may wait for a user; the exit status says it failed.
rc=0
timeout 60 wine "$work/damaged.exe" /S "/D=C:\\DahditTest$$" </dev/null >/dev/null 2>&1 || rc=$?
check "the damaged package ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
check "the damaged package installs nothing" '[ ! -e "$dir" ]'
check "and says why" 'grep -q "damaged (Dahdit.exe)" "$users/Temp/DahditSetup-error.txt"'

# A signed copy (a throwaway certificate made here) verifies and still installs and removes itself.
if command -v osslsigncode >/dev/null && command -v openssl >/dev/null; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Dahdit Test Signing" \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
  osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "Dahdit Setup" -h sha256 \
    -in "$setup" -out "$work/signed.exe" >"$work/sign.txt" 2>&1
  check "osslsigncode signs setup.exe: $(tail -1 "$work/sign.txt")" '[ -s "$work/signed.exe" ]'
  osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" >"$work/verify.txt" 2>&1
  check "osslsigncode verify accepts it: $(tail -1 "$work/verify.txt")" 'grep -q "Signature verification: ok" "$work/verify.txt"'
  install "$work/signed.exe" "C:\\DahditTest$$"
  rc=$?
  check "the signed copy installs silently (status $rc)" '[ $rc -eq 0 ] && cmp -s "$trainer" "$dir/Dahdit.exe"'
  check "its uninstaller is made from it, without the payload or a signature that would no longer hold" \
    '[ $(stat -c %s "$dir/uninstall.exe") -lt $(( $(stat -c %s "$work/signed.exe") - 100000 )) ] && ! osslsigncode verify -in "$dir/uninstall.exe" >/dev/null 2>&1'
  timeout 120 wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1
  rc=$?
  for i in $(seq 50); do [ -e "$dir" ] || break; sleep 0.2; done
  check "the signed uninstaller removes it all (status $rc)" '[ $rc -eq 0 ] && [ ! -e "$dir" ]'
  rm -rf "$dir"
else
  echo "FAIL: osslsigncode and openssl are needed for the signing case"; fail=1
fi
exit $fail
