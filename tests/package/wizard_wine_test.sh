#!/usr/bin/env bash
# The interactive setup under Wine, worked from a second process (wizarddrive.exe) as a user would:
# the whole wizard with Browse and Back, then the files, shortcuts and uninstall entry checked from
# here; a wizard cancelled during its copy that leaves nothing; the interactive removal answering No
# and then Yes to the settings question. A screenshot of every page goes to WINBUILD/wizard_shots
# (wizard_shots_144 under dpi_wine_test.sh).
# Skipped (77) without the Windows build or a running test environment.
set -u
root=$1 winbuild=$2 talpack=$3
drive=$winbuild/tests/package/wizarddrive.exe
for f in "$talpack" "$drive" "$winbuild/runtime/app/ostrel.exe" "$winbuild/trainer/dahdit.exe" "$winbuild/package/setup.res"; do
  [ -f "$f" ] || { echo "skipped: needs $f"; exit 77; }
done
command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || { echo "skipped: needs wine and scripts/testenv.sh"; exit 77; }
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
users=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dahdit"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dahdit'
settings='HKCU\Software\Quenby\Dahdit'
value() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
# The driver prints its own checks; each FAIL among them fails this test.
# Its output goes through a file: programs Wine starts keep a pipe open after the driver has ended.
drive() {
  local out
  timeout 180 wine "$drive" "$@" </dev/null >"$work/drive.txt" 2>&1
  out=$(tr -d '\r' <"$work/drive.txt")
  echo "$out" | sed 's/^/  /'
  ! grep -q '^FAIL' <<<"$out" && grep -q '^ok' <<<"$out"
}

"$root/package/pack.sh" "$talpack" "$winbuild" "$work/setup.exe" >/dev/null || { echo "FAIL: pack.sh"; exit 1; }
setup="Z:${work//\//\\}\\setup.exe"
parent=C:\\WizardTest$$ dir=$WINEPREFIX/drive_c/WizardTest$$
shots=$winbuild/wizard_shots${SHOT_SUFFIX:-}
rm -rf "$shots" "$dir"
mkdir -p "$shots" "$dir"
# What an earlier run that failed may have left in the prefix (a run killed part-way: its parked
# uninstaller or staging folder).
rm -rf "$users/Desktop/Dahdit.LNK" "$menu" "$users/Temp"/DahditUninstall*.exe "$users/Temp"/DahditSetup-[0-9]*.tmp
wine reg delete "$settings" /f </dev/null >/dev/null 2>&1
wine reg delete "$key" /f </dev/null >/dev/null 2>&1

# The whole wizard; the copy paced so the progress page can be seen.
echo "wizard install:"
DAHDIT_SETUP_PACE=1 drive install "$setup" "$parent" "Z:${shots//\//\\}"
rc=$?
check "the wizard was worked through" '[ $rc -eq 0 ]'
for b in "$shots"/*.bmp; do [ -f "$b" ] && /usr/bin/convert "$b" -trim +repage "${b%.bmp}.png" && rm -f "$b"; done
echo "screenshots: $(ls "$shots" | tr '\n' ' ')"
inst=$dir/Dahdit
check "the trainer's bytes" 'cmp -s "$winbuild/trainer/dahdit.exe" "$inst/Dahdit.exe"'
check "read-me and licence" 'cmp -s "$root/package/ReadMe.txt" "$inst/ReadMe.txt" && cmp -s "$root/package/License.txt" "$inst/License.txt"'
check "uninstall.exe is setup.exe without its payload" '[ $(stat -c %s "$inst/uninstall.exe") -lt $(( $(stat -c %s "$work/setup.exe") - 100000 )) ]'
check "the Start-menu shortcut" '[ -s "$menu/Dahdit.LNK" ]'
check "no desktop shortcut: it was not ticked" '[ ! -e "$users/Desktop/Dahdit.LNK" ]'
check "the install log" 'grep -q "^FILE|C:\\\\WizardTest$$\\\\Dahdit\\\\Dahdit.exe" "$inst/install.log"'
check "the uninstall entry: $(value DisplayName) $(value DisplayVersion) at $(value InstallLocation)" \
  '[ "$(value DisplayName)" = Dahdit ] && [ "$(value DisplayVersion)" = 1.0.0 ] && [ "$(value InstallLocation)" = "C:\\WizardTest$$\\Dahdit" ]'
check "the uninstall command" '[ "$(value UninstallString)" = "\"C:\\WizardTest$$\\Dahdit\\uninstall.exe\"" ]'
check "no staging folder left" '[ -z "$(ls "$users/Temp" | grep "^DahditSetup-[0-9]*\.tmp$")" ]'

# Interactive removal: No to the settings question keeps them.
wine reg add "$settings" /v Speed /t REG_DWORD /d 37 /f </dev/null >/dev/null 2>&1
echo "removal keeping the settings:"
drive remove "C:\\WizardTest$$\\Dahdit\\uninstall.exe" no
rc=$?
check "the removal was worked through" '[ $rc -eq 0 ]'
for i in $(seq 50); do [ -e "$inst" ] || break; sleep 0.2; done
check "the install folder is gone: $(ls "$inst" 2>/dev/null | tr '\n' ' ')" '[ ! -e "$inst" ]'
check "the shortcut and the entry are gone" '[ ! -e "$menu" ] && ! wine reg query "$key" </dev/null >/dev/null 2>&1'
check "the settings are kept" 'wine reg query "$settings" /v Speed </dev/null 2>/dev/null | tr -d "\r" | grep -q 0x25'

# A second install (silent), removed answering Yes: the settings go too.
timeout 120 wine "$work/setup.exe" /S "/D=$parent\\Dahdit" </dev/null >/dev/null 2>&1
check "the silent install for the second removal" '[ -f "$inst/uninstall.exe" ]'
# Interactive removal while the trainer runs: Retry and Cancel offered, nothing removed.
wine "$inst/Dahdit.exe" </dev/null >/dev/null 2>&1 &
timeout 60 wine "$winbuild/tests/package/windowwait.exe" --class TMorseMain --title Dahdit --timeout 30000 </dev/null >/dev/null 2>&1
echo "removal while the trainer runs:"
drive remove-running "C:\\WizardTest$$\\Dahdit\\uninstall.exe"
check "the removal was worked through" '[ $? -eq 0 ]'
check "nothing was removed" '[ -f "$inst/Dahdit.exe" ] && [ -f "$inst/install.log" ] && [ -f "$inst/uninstall.exe" ] && wine reg query "$key" </dev/null >/dev/null 2>&1'
timeout 60 wine "$winbuild/tests/package/windowwait.exe" --class TMorseMain --close --timeout 30000 </dev/null >/dev/null 2>&1
wait
echo "removal with the settings:"
drive remove "C:\\WizardTest$$\\Dahdit\\uninstall.exe" yes
rc=$?
check "the removal was worked through" '[ $rc -eq 0 ]'
for i in $(seq 50); do [ -e "$inst" ] || break; sleep 0.2; done
check "the install folder is gone" '[ ! -e "$inst" ]'
check "the settings are gone" '! wine reg query "$settings" </dev/null >/dev/null 2>&1'

# Cancelled during the copy: nothing is left anywhere.
echo "wizard cancelled:"
DAHDIT_SETUP_PACE=1 drive cancel "$setup" "$parent"
rc=$?
check "the cancel was worked through" '[ $rc -eq 0 ]'
check "nothing in the parent folder: $(ls -A "$dir" | tr '\n' ' ')" '[ -z "$(ls -A "$dir")" ]'
check "no shortcuts" '[ ! -e "$menu" ] && [ ! -e "$users/Desktop/Dahdit.LNK" ]'
check "no uninstall entry" '! wine reg query "$key" </dev/null >/dev/null 2>&1'
check "no staging folder, no kept entry" '[ -z "$(ls "$users/Temp" | grep "^DahditSetup-[0-9]*\.tmp$")" ] && ! wine reg query "HKCU\\Software\\Quenby" </dev/null 2>/dev/null | grep -q DahditSetup-'

rm -rf "$dir"
exit $fail
