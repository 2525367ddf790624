#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: native ones directly, Windows ones
# under Wine with a virtual display and a null sound sink. Exit status 0 only when all pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

echo "test: starting Wine, a display and a sound sink"
source "$root/scripts/testenv.sh"
trap testenv_stop EXIT
testenv_start "$root/build/win"

# Tests that need the display or the sound device to themselves hold the ctest lock "desktop".
jobs=${JOBS:-$(nproc)}
status=0
echo "test: native tests (build/host)"
(cd "$root/build/host" && ctest --output-on-failure -j "$jobs" "$@") || status=1
echo "test: Windows tests under Wine (build/win)"
(cd "$root/build/win" && ctest --output-on-failure -j "$jobs" "$@") || status=1
exit $status
