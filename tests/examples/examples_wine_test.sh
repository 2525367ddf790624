#!/usr/bin/env bash
# The examples packed with talpack and run under Wine: the output of run-pipe and lists-and-files
# compared with what they must write, the dialog example worked by exampledrive.exe, and the
# installer template through its wizard, silently, and removed again, checked from outside (files,
# install log, shortcut, and the uninstall entry with Wine's own reg). Skipped (77) without the
# Windows build or a running test environment.
set -u
root=$1 winbuild=$2 talpack=$3
ostrel=$winbuild/runtime/app/ostrel.exe drive=$winbuild/tests/examples/exampledrive.exe
for f in "$talpack" "$ostrel" "$drive"; do [ -f "$f" ] || { echo "skipped: needs $f"; exit 77; }; done
command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || { echo "skipped: needs wine and scripts/testenv.sh"; exit 77; }
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
win() { local p=$1; echo "Z:${p//\//\\}"; }
run() { timeout 120 wine "$@" </dev/null >/dev/null 2>&1; }
pack() { "$talpack" "$@" --runtime "$ostrel" || { echo "FAIL: talpack $1"; fail=1; }; }

# run-pipe: the command's lines and exit code.
pack "$root/examples/run-pipe.tal" -o "$work/run-pipe.exe"
run "$work/run-pipe.exe" "$(win "$work/pipe.txt")"
check "run-pipe ends with status 0" '[ $? -eq 0 ]'
check "run-pipe reports the output: $(tr -d '\r' <"$work/pipe.txt" 2>/dev/null | tr '\n' '/')" \
  '[ "$(tr -d "\r" <"$work/pipe.txt")" = "$(printf "exit code 3\nline 1: first line\nline 2: second line")" ]'

# lists-and-files: three files, smallest first, and the total.
mkdir "$work/files"
printf abc >"$work/files/a.txt"; printf 1234567890 >"$work/files/b.dat"; printf x >"$work/files/c"
pack "$root/examples/lists-and-files.tal" -o "$work/lists.exe"
run "$work/lists.exe" "$(win "$work/files")" "$(win "$work/report.txt")"
check "lists-and-files ends with status 0" '[ $? -eq 0 ]'
check "lists-and-files writes the report: $(tr -d '\r' <"$work/report.txt" 2>/dev/null | tr '\n' '/')" \
  '[ "$(tr -d "\r" <"$work/report.txt")" = "$(printf "c: 1 bytes\na.txt: 3 bytes\nb.dat: 10 bytes\nTotal: 14 bytes in 3 files")" ]'

# dialogs: worked from another process; what is left in the list is saved on Close.
pack "$root/examples/dialogs.tal" -o "$work/dialogs.exe"
out=$(timeout 120 wine "$drive" dialogs "$(win "$work/dialogs.exe")" "$(win "$work/names.txt")" </dev/null 2>&1 | tr -d '\r')
echo "$out" | sed 's/^/  /'
check "the dialog example was worked through" '! grep -q "^FAIL" <<<"$out" && grep -q "^ok Close" <<<"$out"'
check "the names left: $(tr -d '\r' <"$work/names.txt" 2>/dev/null)" '[ "$(tr -d "\r" <"$work/names.txt")" = BETA ]'

# The installer template, packed with the one command its README gives.
(cd "$root/examples/installer" && "$talpack" setup.tal -o "$work/setup.exe" --runtime "$ostrel" \
  --resource FILE MyApp.bat MyApp.bat --resource FILE ReadMe.txt ReadMe.txt --resource FILE License.txt License.txt) ||
  { echo "FAIL: the template does not pack"; fail=1; }
users=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/MyApplication"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\MyApplication'
value() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
installed() {
  local dir=$1 folder=$2
  for f in MyApp.bat ReadMe.txt License.txt; do
    check "$f installed" 'cmp -s "$root/examples/installer/$f" "$dir/$f"'
  done
  check "uninstall.exe is setup.exe" 'cmp -s "$work/setup.exe" "$dir/uninstall.exe"'
  check "the install log lists the program" 'grep -qF "FILE|$folder\\MyApp.bat" "$dir/install.log"'
  check "the Start-menu shortcut" '[ -s "$menu/My Application.LNK" ]'
  check "the Apps list entry: $(value DisplayName) $(value DisplayVersion) at $(value InstallLocation)" \
    '[ "$(value DisplayName)" = "My Application" ] && [ "$(value DisplayVersion)" = 1.0 ] && [ "$(value InstallLocation)" = "$folder" ]'
  check "the quiet uninstall command" '[ "$(value QuietUninstallString)" = "\"$folder\\uninstall.exe\" /S" ]'
}
removed() {
  local dir=$1
  timeout 120 wine "$2" /S </dev/null >/dev/null 2>&1
  check "the removal ends with status 0" '[ $? -eq 0 ]'
  for i in $(seq 50); do [ -e "$dir" ] || break; sleep 0.2; done
  check "the install folder is gone: $(ls "$dir" 2>/dev/null | tr '\n' ' ')" '[ ! -e "$dir" ]'
  check "the shortcut and the entry are gone" '[ ! -e "$menu" ] && ! wine reg query "$key" </dev/null >/dev/null 2>&1'
}
rm -rf "$menu"; wine reg delete "$key" /f </dev/null >/dev/null 2>&1

echo "template, silent:"
dir=$WINEPREFIX/drive_c/Example$$/My\ App folder="C:\\Example$$\\My App"
run "$work/setup.exe" /S "/D=$folder"
check "the silent install ends with status 0" '[ $? -eq 0 ]'
installed "$dir" "$folder"
removed "$dir" "$folder\\uninstall.exe"

echo "template, wizard:"
folder="C:\\Example$$\\Wizard"
out=$(timeout 180 wine "$drive" wizard "$(win "$work/setup.exe")" "$folder" </dev/null 2>&1 | tr -d '\r')
echo "$out" | sed 's/^/  /'
check "the wizard was worked through" '! grep -q "^FAIL" <<<"$out" && grep -q "^ok Finish" <<<"$out"'
installed "$WINEPREFIX/drive_c/Example$$/Wizard" "$folder"
removed "$WINEPREFIX/drive_c/Example$$/Wizard" "$folder\\uninstall.exe"
rm -rf "$WINEPREFIX/drive_c/Example$$"
exit $fail
