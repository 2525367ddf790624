#!/usr/bin/env bash
# dist/setup.exe and the uninstall.exe it installs, under Wine, against hostile input, checked from
# outside (the files, `wine reg query`, `wine uninstaller --list`):
#   - a table of install.log entries a user or a program added by hand: each is left alone and
#     reported, the removal still takes what is Dahdit's, ends with status 1 and shows no box (a box
#     would hold the run until its time-out);
#   - a relative /D=, a folder with two blanks;
#   - removal and upgrade while the trainer runs: refused, everything kept, and done once it is closed;
#   - an install into a second folder while one is registered, the removal of an older copy beside
#     the registered one, and four setups at once.
# Skipped (77) without dist/setup.exe, the Windows build or a running test environment.
set -u
root=$1 winbuild=$2
setup=$root/dist/setup.exe
windowwait=$winbuild/tests/package/windowwait.exe
[ -f "$setup" ] && [ -f "$windowwait" ] && command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || {
  echo "skipped: needs $setup (scripts/build.sh), $windowwait, wine and scripts/testenv.sh"; exit 77; }
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
c=$WINEPREFIX/drive_c
users=$c/users/${USER:-$(id -un)}
# A run killed part-way leaves its parked uninstaller or staging folder behind; the checks are about this run.
rm -rf "$users/Temp"/DahditUninstall*.exe "$users/Temp"/DahditSetup-[0-9]*.tmp
menu="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dahdit"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dahdit'
errfile=$users/Temp/DahditSetup-error.txt
work=$(mktemp -d)
base=Removal$$
trap 'wine reg delete "HKCU\\Software\\Victim$$" /f </dev/null >/dev/null 2>&1; rm -rf "$work" "$c/$base"* "$c/Victim$$"' EXIT
value() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
registered() { wine uninstaller --list </dev/null 2>/dev/null | tr -d '\r' | grep -c '|||Dahdit$'; }
# Runs a program silently; its status, or 124 when it hung (on a box, say).
run() { timeout 60 wine "$@" </dev/null >/dev/null 2>&1; }
# What an earlier failed run may have left.
wine reg delete "$key" /f </dev/null >/dev/null 2>&1
rm -rf "$menu" "$users/Desktop/Dahdit.LNK"

# One install per case into C:\$base\<case>\Dahdit, so nothing above the folder is Setup's but <case>.
install() { rm -f "$errfile"; run "$setup" /S "/D=$1"; }
win() { echo "C:\\$base\\$1" | tr / '\\'; }

# Each hostile case: a name, the lines added to install.log (WIN is the install folder's Windows
# path), a command that prepares what those lines aim at, and a command whose success shows that it
# was left alone. The removal must end with status 1, name the line in the error file, and still
# remove Dahdit itself: its files, shortcuts and entry.
mkdir -p "$c/Victim$$/tree"
hostile() {
  local name=$1 lines=$2 prepare=$3 intact=$4
  local d="$c/$base/$name/Dahdit" w; w=$(win "$name/Dahdit")
  install "$w"
  [ -f "$d/uninstall.exe" ] || { echo "FAIL: $name: the install for the case failed"; fail=1; return; }
  eval "$prepare"
  printf '%s\r\n' "${lines//WIN/$w}" | sed 's/\\n/\r\n/g' >>"$d/install.log"
  run "$d/uninstall.exe" /S
  local rc=$?
  check "$name: ends with status 1, no box (got $rc)" '[ $rc -eq 1 ]'
  check "$name: what the log aimed at is intact" "$intact"
  local first=${lines%%\\n*}
  first=${first//WIN/$w}
  check "$name: the error file names it: $(head -c 300 "$errfile" 2>/dev/null)" 'grep -qs "left alone" "$errfile" && grep -qsF "$first" "$errfile"'
  check "$name: Dahdit itself is gone (left: $(ls "$d" "$menu" "$users/Desktop/Dahdit.LNK" 2>/dev/null | tr '\n' ' '))" \
    '[ ! -e "$d/Dahdit.exe" ] && [ ! -e "$d/install.log" ] && [ ! -e "$menu" ] && [ ! -e "$users/Desktop/Dahdit.LNK" ]'
  check "$name: the entry is gone" '[ "$(registered)" = 0 ]'
}
echo "keep me" >"$users/Documents/victim$$.txt" 2>/dev/null || { mkdir -p "$users/Documents"; echo "keep me" >"$users/Documents/victim$$.txt"; }
echo "keep me" >"$c/Victim$$/tree/keep.txt"
hostile outside "FILE|C:\\users\\${USER:-$(id -un)}\\Documents\\victim$$.txt" : \
  '[ -f "$users/Documents/victim$$.txt" ]'
hostile wildcard 'FILE|WIN\*.txt\nFILE|WIN\*' 'echo mine >"$d/notes.txt"' '[ -f "$d/notes.txt" ]'
hostile quotes "DIR|C:\\x\" /s /q \"C:\\Victim$$" : '[ -f "$c/Victim$$/tree/keep.txt" ]'
hostile ampersand "DIR|WIN & rd /s /q C:\\Victim$$\nFILE|WIN\\x & del /q C:\\Victim$$\\tree\\keep.txt" : \
  '[ -f "$c/Victim$$/tree/keep.txt" ]'
hostile foreignkey "KEY|HCU|Software\\Victim$$" \
  'wine reg add "HKCU\\Software\\Victim$$" /v Keep /d 1 /f </dev/null >/dev/null 2>&1' \
  'wine reg query "HKCU\\Software\\Victim$$" /v Keep </dev/null >/dev/null 2>&1'
hostile malformed 'KEY|NOWHERE|x\ngarbage\nFILE|\n|||\nFILE|WIN\Dahdit.exe|extra' : 'true'
hostile folderasfile 'FILE|WIN\wavfiles' 'mkdir -p "$d/wavfiles" && echo rec >"$d/wavfiles/rec.wav"' '[ -f "$d/wavfiles/rec.wav" ]'
hostile parent 'FILE|WIN\..\outside.txt\nFILE|WIN\sub\..\..\outside.txt' 'echo mine >"$c/$base/parent/outside.txt"' \
  '[ -f "$c/$base/parent/outside.txt" ]'
hostile above "DIR|C:\\$base\\above\nDIR|C:\\$base" : '[ -d "$c/$base/above" ]'
hostile othershortcut "LINK|C:\\users\\${USER:-$(id -un)}\\Desktop\\Other.lnk" 'echo link >"$users/Desktop/Other.lnk"' \
  '[ -f "$users/Desktop/Other.lnk" ]'
rm -f "$users/Desktop/Other.lnk" "$users/Documents/victim$$.txt"

# A relative /D= is made full at install time: the entry names the real folder, and running the
# uninstaller from elsewhere touches nothing in a folder of the same name there.
mkdir -p "$c/$base/cwd" "$c/$base/elsewhere/relsub"
(cd "$c/$base/cwd" && rm -f "$errfile" && run "$setup" /S /D=relsub)
check "a relative /D= installs ($(cat "$errfile" 2>/dev/null))" '[ -f "$c/$base/cwd/relsub/Dahdit.exe" ]'
check "and is recorded as a full path: $(value InstallLocation)" '[ "$(value InstallLocation)" = "$(win cwd/relsub)" ]'
echo "the user's own" >"$c/$base/elsewhere/relsub/ReadMe.txt"
echo "the user's own" >"$c/$base/elsewhere/relsub/License.txt"
uninstall=$(value UninstallString | tr -d '"')
(cd "$c/$base/elsewhere" && run "$uninstall" /S)
check "its uninstaller, run from another folder, removes the real install" '[ ! -e "$c/$base/cwd/relsub" ] && [ "$(registered)" = 0 ]'
check "and leaves the files of the same names there alone" '[ -f "$c/$base/elsewhere/relsub/ReadMe.txt" ] && [ -f "$c/$base/elsewhere/relsub/License.txt" ]'

# A folder name with two blanks installs and is removed, and so are the folders Setup made above it.
install "$(win "blanks/Two  Blanks/Dahdit")"
check "a folder with two blanks installs" '[ -f "$c/$base/blanks/Two  Blanks/Dahdit/Dahdit.exe" ]'
run "$c/$base/blanks/Two  Blanks/Dahdit/uninstall.exe" /S
check "and is removed with the folders Setup made (status $?)" '[ ! -e "$c/$base/blanks" ] && [ "$(registered)" = 0 ]'
check "leaving nothing in the temporary folder: $(ls "$users/Temp" | grep '^DahditUninstall' | tr '\n' ' ')" \
  'for i in $(seq 50); do [ -z "$(ls "$users/Temp" | grep "^DahditUninstall")" ] && break; sleep 0.2; done; [ $i -lt 50 ]'

# Removal and upgrade while the trainer runs: refused silently with the reason, nothing lost.
d=$c/$base/running/Dahdit w=$(win running/Dahdit)
install "$w"
wine "$d/Dahdit.exe" </dev/null >/dev/null 2>&1 &
out=$(timeout 60 wine "$windowwait" --class TMorseMain --title Dahdit --exe "$w\\Dahdit.exe" --timeout 30000 </dev/null 2>&1 | tr -d '\r')
check "the trainer runs ($out)" '[[ "$out" == *"title=Dahdit"* ]]'
rm -f "$errfile"
run "$d/uninstall.exe" /S
rc=$?
check "removal while it runs ends with status 1, no box (got $rc)" '[ $rc -eq 1 ]'
check "and says so: $(cat "$errfile" 2>/dev/null)" 'grep -q "Dahdit is running" "$errfile"'
check "the install, its log and its entry are all kept" \
  '[ -f "$d/Dahdit.exe" ] && [ -f "$d/uninstall.exe" ] && [ -f "$d/ReadMe.txt" ] && [ -f "$d/install.log" ] && [ -f "$menu/Dahdit.LNK" ] && [ "$(registered)" = 1 ]'
cp "$d/install.log" "$work/log.before"
install "$w"
rc=$?
check "an upgrade while it runs ends with status 1 (got $rc)" '[ $rc -eq 1 ]'
check "and says so: $(cat "$errfile" 2>/dev/null)" 'grep -q "Dahdit is running" "$errfile"'
check "the earlier install is as it was" 'cmp -s "$work/log.before" "$d/install.log" && [ -f "$d/ReadMe.txt" ] && [ "$(registered)" = 1 ]'
timeout 60 wine "$windowwait" --class TMorseMain --exe "$w\\Dahdit.exe" --close --timeout 30000 </dev/null >/dev/null 2>&1
wait
run "$d/uninstall.exe" /S
check "once it is closed the removal finishes (status $?)" '[ ! -e "$c/$base/running" ] && [ "$(registered)" = 0 ]'

# A second folder while Dahdit is registered: a silent setup without /D= upgrades the registered
# install, one with another folder is refused; the registered install is never orphaned.
a=$c/$base/first/Dahdit
install "$(win first/Dahdit)"
rm -f "$errfile"
run "$setup" /S
check "setup /S without /D= upgrades the registered install (status $?)" '[ "$(value InstallLocation)" = "$(win first/Dahdit)" ] && [ ! -e "$errfile" ]'
install "$(win second/Dahdit)"
rc=$?
check "an install into another folder is refused (status $rc): $(cat "$errfile" 2>/dev/null)" \
  '[ $rc -eq 1 ] && grep -q "already installed in" "$errfile" && [ ! -e "$c/$base/second" ]'
check "the registered one is intact, listed once" '[ -f "$a/Dahdit.exe" ] && [ "$(registered)" = 1 ] && [ "$(value InstallLocation)" = "$(win first/Dahdit)" ]'

# An older copy beside the registered one (as an earlier Setup could leave): its removal takes its
# own files and leaves the registered install's entry and shortcuts alone.
wine reg delete "$key" /f </dev/null >/dev/null 2>&1
install "$(win second/Dahdit)"
check "a second copy once the first is no longer registered" '[ -f "$c/$base/second/Dahdit/Dahdit.exe" ] && [ "$(value InstallLocation)" = "$(win second/Dahdit)" ]'
run "$a/uninstall.exe" /S
check "removing the older copy takes its files (status $?)" '[ ! -e "$a" ]'
check "and leaves the other's entry and shortcuts" '[ "$(registered)" = 1 ] && [ "$(value InstallLocation)" = "$(win second/Dahdit)" ] && [ -f "$menu/Dahdit.LNK" ] && [ -f "$users/Desktop/Dahdit.LNK" ]'
run "$c/$base/second/Dahdit/uninstall.exe" /S
check "which its own uninstaller removes" '[ ! -e "$c/$base/second" ] && [ "$(registered)" = 0 ] && [ ! -e "$menu" ]'

# Four silent setups at once into four folders: one installs, the others say why they did not.
pids=()
for n in 1 2 3 4; do
  timeout 120 wine "$setup" /S "/D=$(win "four$n/Dahdit")" </dev/null >"$work/four$n.out" 2>&1 &
  pids+=($!)
done
ok=0 refused=0
for p in "${pids[@]}"; do
  wait "$p"
  case $? in 0) ok=$((ok + 1)) ;; 1) refused=$((refused + 1)) ;; esac
done
installed=$(ls -d "$c/$base"/four*/Dahdit/Dahdit.exe 2>/dev/null | wc -l)
check "four setups at once: one installs ($ok ok, $refused refused, $installed installed)" \
  '[ $ok -eq 1 ] && [ $refused -eq 3 ] && [ "$installed" -eq 1 ] && [ "$(registered)" = 1 ]'
check "and the others say why: $(cat "$errfile" 2>/dev/null)" 'grep -q -e "Setup is already running" -e "already installed in" "$errfile"'
check "no staging folders are left" '[ -z "$(ls "$users/Temp" | grep "^DahditSetup-[0-9]*\.tmp$")" ]'
# setup.exe /uninstall without /D= removes the registered install.
run "$setup" /uninstall /S
check "setup.exe /uninstall removes the one that installed (status $?)" \
  '[ "$(registered)" = 0 ] && [ -z "$(ls "$c/$base"/four*/Dahdit 2>/dev/null)" ]'
exit $fail
