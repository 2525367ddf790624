#!/usr/bin/env bash
# Runs a test again on a screen of 144 pixels per inch (a 150 % display): a Wine prefix of its own
# with that resolution (made once in BUILD, beside the test environment's), its own server for the
# run, ended again. SHOT_SUFFIX=_144 tells the test to keep its shots apart from those at 96.
# usage: dpi_wine_test.sh BUILD COMMAND [ARGUMENT...]   (COMMAND "wine" runs a Windows program)
set -u
build=$1
shift
command -v wine >/dev/null && [ -n "${WINEPREFIX:-}" ] || { echo "skipped: needs wine and scripts/testenv.sh"; exit 77; }
export WINEPREFIX=$build/wineprefix-dpi144 WINEDEBUG=-all WINEARCH=win64 SHOT_SUFFIX=_144
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=},winemenubuilder.exe="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
# As scripts/testenv.sh does: folders of its own instead of links to the Linux home, Wine's own
# fonts in the prefix, no window manager's decorations.
for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}; do
  if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
done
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
"$@" </dev/null >"$out" 2>&1
rc=$?
tr -d '\r' <"$out"
rm -f "$out"
exit $rc
