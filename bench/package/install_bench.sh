#!/usr/bin/env bash
# dist/setup.exe beside an installer of the same content made in the same run with makensis (the
# trainer, its read-me and licence, an uninstaller, two shortcuts, an uninstall entry): the size of
# each and the wall time of a silent install under Wine, best of five, and the ratios. Three peers:
# NSIS as it comes (zlib), with its strongest compressor (solid lzma), and with compression off.
# The NSIS installer is a yardstick only; it is written here and never shipped.
# Run: bench/package/install_bench.sh [build/win]   (after scripts/build.sh)
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win}" && pwd)
setup=$root/dist/setup.exe release=$root/build/release
[ -f "$setup" ] || { echo "needs dist/setup.exe: run scripts/build.sh"; exit 1; }
command -v makensis >/dev/null || { echo "needs makensis (package nsis)"; exit 1; }
source "$root/scripts/testenv.sh"
testenv_start "$build" >/dev/null 2>&1
work=$(mktemp -d /tmp/install_bench.XXXXXX)
trap 'rm -rf "$work"; testenv_stop >/dev/null 2>&1' EXIT
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-},winemenubuilder.exe="

cp "$release/trainer/dahdit.exe" "$work/Dahdit.exe"
cp "$root/package/ReadMe.txt" "$root/package/License.txt" "$work/"
cat >"$work/peer.nsi" <<'NSI'
Target amd64-unicode
Name "Dahdit"
OutFile "peer-setup.exe"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Dahdit"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DahditPeer"
Page directory
Page instfiles
Section
  SetOutPath "$INSTDIR"
  File "Dahdit.exe"
  File "ReadMe.txt"
  File "License.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Dahdit"
  CreateShortcut "$SMPROGRAMS\Dahdit\Dahdit.lnk" "$INSTDIR\Dahdit.exe"
  CreateShortcut "$DESKTOP\Dahdit.lnk" "$INSTDIR\Dahdit.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "Dahdit"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "1.0.0"
  WriteRegStr HKCU "${KEY}" "Publisher" "Quenby"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
SectionEnd
Section Uninstall
  Delete "$INSTDIR\Dahdit.exe"
  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\License.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Dahdit\Dahdit.lnk"
  RMDir "$SMPROGRAMS\Dahdit"
  Delete "$DESKTOP\Dahdit.lnk"
  DeleteRegKey HKCU "${KEY}"
  RMDir "$INSTDIR"
SectionEnd
NSI
# 64-bit stubs: the test prefix has 64-bit Wine only.
(cd "$work" && makensis -V1 peer.nsi && sed 's/^OutFile .*/OutFile "stored-setup.exe"\nSetCompress off/' peer.nsi >stored.nsi &&
  makensis -V1 stored.nsi && sed 's/^OutFile .*/OutFile "lzma-setup.exe"\nSetCompressor \/SOLID lzma/' peer.nsi >lzma.nsi &&
  makensis -V1 lzma.nsi)
peer=$work/peer-setup.exe stored=$work/stored-setup.exe lzma=$work/lzma-setup.exe

# One silent install into a fresh folder, then the silent removal (not timed) and a clean folder.
timed_install() {  # installer, folder name → seconds
  local s t
  s=$(date +%s.%N)
  timeout 120 wine "$1" /S "/D=C:\\$2" </dev/null >/dev/null 2>&1
  t=$(echo "$(date +%s.%N) - $s" | bc)
  [ -f "$WINEPREFIX/drive_c/$2/Dahdit.exe" ] || { echo "the install by $1 failed" >&2; exit 1; }
  timeout 120 wine "$WINEPREFIX/drive_c/$2/uninstall.exe" /S </dev/null >/dev/null 2>&1 || true
  sleep 2
  rm -rf "${WINEPREFIX:?}/drive_c/$2"
  echo "$t"
}
best() {  # installer, folder → best of five
  local b=999 t
  for _ in 1 2 3 4 5; do
    t=$(timed_install "$1" "$2")
    b=$(echo "if ($t < $b) $t else $b" | bc)
  done
  echo "$b"
}
ours_t=$(best "$setup" BenchOurs)
peer_t=$(best "$peer" BenchPeer)
stored_t=$(best "$stored" BenchStored)
lzma_t=$(best "$lzma" BenchLzma)
ours_s=$(stat -c %s "$setup") peer_s=$(stat -c %s "$peer") stored_s=$(stat -c %s "$stored") lzma_s=$(stat -c %s "$lzma")
v=$(makensis -VERSION)
printf '%-40s %10s %12s\n' installer "size (B)" "install (s)"
printf '%-40s %10d %12.3f\n' "dist/setup.exe" "$ours_s" "$ours_t"
printf '%-40s %10d %12.3f\n' "makensis $v (zlib)" "$peer_s" "$peer_t"
printf '%-40s %10d %12.3f\n' "makensis $v (solid lzma)" "$lzma_s" "$lzma_t"
printf '%-40s %10d %12.3f\n' "makensis $v (compression off)" "$stored_s" "$stored_t"
ratio() { echo "$1 / $2" | bc -l; }
printf 'ours/zlib peer: size %.2f, install time %.2f\n' "$(ratio "$ours_s" "$peer_s")" "$(ratio "$ours_t" "$peer_t")"
printf 'ours/lzma peer: size %.2f, install time %.2f\n' "$(ratio "$ours_s" "$lzma_s")" "$(ratio "$ours_t" "$lzma_t")"
printf 'ours/stored peer: size %.2f, install time %.2f\n' "$(ratio "$ours_s" "$stored_s")" "$(ratio "$ours_t" "$stored_t")"
