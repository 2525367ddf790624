#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the trainer under Wine.
#   scripts/run.sh                 renders a practice set into out/ (no window needed)
#   scripts/run.sh --window        opens the trainer's window (on $DISPLAY, or a private Xvfb)
#   scripts/run.sh ARGS...         passes ARGS to dahdit.exe
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --trainer

echo "run: starting Wine, a display and a sound sink"
source "$root/scripts/testenv.sh"
[ -n "${DISPLAY:-}" ] && export TESTENV_XVFB=0
trap testenv_stop EXIT
testenv_start "$root/build/win"

exe="$root/build/win/trainer/dahdit.exe"
if [ "${1:-}" = --window ]; then
  wine "$exe" </dev/null
elif [ $# -gt 0 ]; then
  wine "$exe" "$@" </dev/null
else
  mkdir -p "$root/out"
  echo "run: rendering a Koch test and a contact into out/"
  for type in koch qso; do
    wine "$exe" --out "$(winepath -w "$root/out")" --type "$type" --koch 10 --wpm 20 </dev/null
  done
  ls -l "$root/out"
fi
