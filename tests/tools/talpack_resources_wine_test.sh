#!/usr/bin/env bash
# Resources that talpack adds: a file comes back byte for byte through BINFILE SAVERES, its MD5 is
# where the script reads it (TEXT MD5SUMS), a compiled .res file's version information is what the
# runtime's @VERINFO reads, and the system's resource-update calls rewrite the packed program's script
# while its other resources stay. A file that deflates is carried deflated and comes back whole, a
# damaged one is error 37, and BINFILE PUTRES takes a resource out of a copy of the program and puts
# one in (never into the running program). Skipped (77) without the Windows build or a running test environment.
set -u
talpack=$1 winbuild=$2
ostrel=$winbuild/runtime/app/ostrel.exe
updateres=$winbuild/tests/support/updateres.exe
res=$winbuild/package/setup.res
[ -f "$ostrel" ] && [ -f "$updateres" ] && [ -f "$res" ] && command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || {
  echo "skipped: needs $ostrel, $updateres, $res, wine and scripts/testenv.sh"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
cd "$work"

head -c 300000 /dev/urandom >data.bin
printf 'readme\r\n' >readme.txt
cat >first.tal <<'TAL'
BINFILE SAVERES, BLOB, DATA, out.bin
BINFILE SAVERES, 300, 7, readme.out
LIST CREATE, 1
LIST LOADFILE, 1, #MD5SUMS
LIST ADD, 1, @VERINFO(%0,DPV)
LIST SAVEFILE, 1, sums.txt
TAL
printf 'LIST CREATE, 1\nLIST ADD, 1, second\nLIST SAVEFILE, 1, second.txt\nBINFILE SAVERES, BLOB, DATA, again.bin\n' >second.tal

"$talpack" first.tal -o first.exe --runtime "$ostrel" --resource BLOB DATA data.bin --resource 300 7 readme.txt \
  --res "$res" || { echo "FAIL: talpack"; exit 1; }
"$talpack" first.tal -o bad.exe --runtime "$ostrel" --resource BLOB DATA missing.bin 2>bad.err
check "a missing resource file is refused, nothing written" '[ $? -eq 1 ] && [ ! -e bad.exe ] && grep -q missing.bin bad.err'
"$talpack" first.tal -o bad.exe --runtime "$ostrel" --resource BLOB 70000 data.bin 2>bad.err
check "a resource number above 65535 is refused" '[ $? -eq 1 ] && [ ! -e bad.exe ]'

timeout 60 wine first.exe </dev/null >/dev/null 2>&1
check "first.exe ends with status 0" '[ $? -eq 0 ]'
check "the file comes back byte for byte" 'cmp -s data.bin out.bin'
check "a numbered resource comes back" 'cmp -s readme.txt readme.out'
sums=$(tr -d '\r' <sums.txt)
want="BLOB|DATA|$(md5sum <data.bin | cut -c1-32)
300|7|$(md5sum <readme.txt | cut -c1-32)
Dahdit Setup|Dahdit|1.0.0"
check "MD5SUMS and the version information read back: $sums" '[ "$sums" = "$want" ]'

# The system's own resource-update calls replace the script of the packed program.
"$talpack" second.tal --container second.bin || { echo "FAIL: talpack --container"; exit 1; }
cp first.exe updated.exe
timeout 60 wine "$updateres" updated.exe TEXT Script second.bin </dev/null
check "UpdateResource on a packed program succeeds" '[ $? -eq 0 ]'
timeout 60 wine updated.exe </dev/null >/dev/null 2>&1
check "the updated program runs the new script" '[ "$(tr -d "\r" <second.txt 2>/dev/null)" = second ]'
check "and keeps its other resources" 'cmp -s data.bin again.bin'
# Deflated files: smaller inside the program, whole when saved, error 37 when damaged.
base64 -w 76 <data.bin >text.txt
printf 'putres note text' >note.txt
cat >third.tal <<'TAL'
OPTION ERRORTRAP, Trapped
LIST CREATE, 1
BINFILE SAVERES, TEXT, BIG, big.out
LIST ADD, 1, saved
FILE COPY, %0, copy.exe
BINFILE PUTRES, TEXT, BIG, copy.exe
%A = @OK()
BINFILE PUTRES, TEXT, NOTE, copy.exe, note.txt
%B = @OK()
BINFILE PUTRES, TEXT, NOTE, %0, note.txt
%C = @OK()
LIST ADD, 1, removed %A put %B self %C
LIST SAVEFILE, 1, third.txt
STOP
:Trapped
LIST ADD, 1, error @ERROR()
LIST SAVEFILE, 1, third.txt
TAL
"$talpack" third.tal -o third.exe --runtime "$ostrel" --resource TEXT BIG text.txt || { echo "FAIL: talpack third"; exit 1; }
"$talpack" third.tal -o stored.exe --runtime "$ostrel" --resource TEXT BIG text.txt --store || { echo "FAIL: talpack --store"; exit 1; }
check "the text is carried deflated: $(stat -c %s third.exe) bytes, stored $(stat -c %s stored.exe)" \
  '[ $(( $(stat -c %s stored.exe) - $(stat -c %s third.exe) )) -gt $(( $(stat -c %s text.txt) / 5 )) ]'
mkdir damaged
python3 - third.exe damaged/third.exe <<'PY'
import sys
image = bytearray(open(sys.argv[1], 'rb').read())
at = image.rfind(b'\x89TLZ\r\n\x1a\n')
assert at > 0
image[at + 5000] ^= 0x55
open(sys.argv[2], 'wb').write(image)
PY
timeout 60 wine third.exe </dev/null >/dev/null 2>&1
check "the deflated text comes back byte for byte" 'cmp -s text.txt big.out'
check "PUTRES removes and adds in the copy, not in the running program: $(tr '\r\n' '  ' <third.txt)" \
  '[ "$(tr -d "\r" <third.txt)" = "$(printf "saved\nremoved 1 put 1 self ")" ]'
check "the copy lost the text and gained the note" \
  '[ $(stat -c %s copy.exe) -lt $(( $(stat -c %s third.exe) - $(stat -c %s text.txt) / 2 )) ] && grep -q "putres note text" copy.exe'
(cd damaged && timeout 60 wine third.exe </dev/null >/dev/null 2>&1)
check "a damaged deflated file is error 37: $(tr '\r\n' '  ' <damaged/third.txt)" '[ "$(tr -d "\r" <damaged/third.txt)" = "error 37" ]'
check "and nothing half-written is left" '[ ! -e damaged/big.out ]'
exit $fail
