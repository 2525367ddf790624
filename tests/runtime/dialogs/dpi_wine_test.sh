#!/usr/bin/env bash
# The dialog tests that look at scaling, again on a screen of 144 pixels per inch (a 150 % display):
# a Wine prefix of its own with that resolution (made once, beside the test environment's), its own
# server for the run, ended again. The shots (installer_144.bmp) stay in WINBUILD for a person.
# usage: dpi_wine_test.sh WINBUILD TEST_EXE GTEST_FILTER
set -u
winbuild=$1 exe=$2 filter=$3
command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || { echo "skipped: needs wine and scripts/testenv.sh"; exit 77; }
export WINEPREFIX=$winbuild/wineprefix-dpi144 WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=},winemenubuilder.exe="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
# As scripts/testenv.sh does: Wine's own fonts in the prefix, no window manager's decorations.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1' EXIT
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
if ! wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels </dev/null 2>/dev/null | grep -qi 0x90; then
  # The resolution is read when the server starts: set, then started again.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f </dev/null >/dev/null 2>&1
  wineserver -k
  wineserver -p </dev/null >/dev/null 2>&1
fi
out=$(mktemp)
wine "$exe" "--gtest_filter=$filter" </dev/null >"$out" 2>&1
rc=$?
tr -d '\r' <"$out"
rm -f "$out"
exit $rc
