# Sourced, not run. Starts what the Windows programs need under Linux and stops exactly that again:
#   testenv_start BUILD_DIR   a private Wine prefix with a persistent server, an Xvfb display (unless
#                             one is given already and TESTENV_XVFB is not 1) and a PulseAudio null sink
#   testenv_stop              ends only the processes testenv_start started
# Exports WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, DISPLAY, PULSE_SERVER, PULSE_RUNTIME_PATH.

testenv_start() {
  local build=$1
  mkdir -p "$build"
  build=$(cd "$build" && pwd)
  # No menu builder: shortcuts that tests make would otherwise become menu entries and desktop files in
  # the Linux home folder.
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64

  # Display: our own Xvfb unless the caller already has one and wants it.
  if [ -z "${DISPLAY:-}" ] || [ "${TESTENV_XVFB:-1}" = 1 ]; then
    local n=91
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    TESTENV_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi

  # Sound: a null sink whose monitor tests can record from.
  export PULSE_RUNTIME_PATH="$build/pulse"
  mkdir -m700 -p "$PULSE_RUNTIME_PATH"
  pulseaudio -k >/dev/null 2>&1 || true
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --use-pid-file=yes \
    --load="module-null-sink sink_name=test_sink" --load=module-native-protocol-unix \
    --log-target="file:$build/pulse.log" </dev/null >/dev/null 2>&1 || echo "testenv: pulseaudio did not start" >&2
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  TESTENV_PULSE=1

  # Wine: create the prefix once, then one persistent server so each program starts in ~0.1 s.
  wineserver -k >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  # Wine links the prefix's Desktop, Documents and the like to the Linux home folder: tests would then
  # share (and litter) one Desktop with every other prefix. Each prefix gets folders of its own.
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}; do
    if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
  done
  # This Wine does not look for its own fonts in its data folder: without them in the prefix, windows
  # show a wider fallback font and caption buttons lose their glyphs.
  local fonts=/usr/share/wine/fonts
  if [ -d "$fonts" ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -n "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  # Without a window manager Wine would wait ~2 s on every window close.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
  TESTENV_WINE=1
}

testenv_stop() {
  if [ -n "${TESTENV_WINE:-}" ]; then wineserver -k >/dev/null 2>&1 || true; unset TESTENV_WINE; fi
  if [ -n "${TESTENV_PULSE:-}" ]; then pulseaudio -k >/dev/null 2>&1 || true; unset TESTENV_PULSE; fi
  if [ -n "${TESTENV_XVFB_PID:-}" ]; then kill "$TESTENV_XVFB_PID" 2>/dev/null || true; wait "$TESTENV_XVFB_PID" 2>/dev/null || true; unset TESTENV_XVFB_PID; fi
}
