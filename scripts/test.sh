#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: native ones directly, Windows ones
# under Wine with a virtual display and a null sound sink. Exit status 0 only when all pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

echo "test: starting Wine, a display and a sound sink for each tree"
source "$root/scripts/testenv.sh"
trap testenv_stop EXIT
testenv_start "$root/build/win"

# Tests that need the display or the sound device to themselves hold the ctest lock "desktop". The
# native tree's Wine tests (the package, the examples, talpack) get a prefix, display and sound sink of
# their own, so its tests run beside the Windows tree's; its report follows the Windows one.
jobs=${JOBS:-$(nproc)}
hostlog=$root/build/host-tests.log
echo "test: native tests (build/host) in the background, report in $hostlog"
(
  TESTENV_XVFB=1 testenv_start "$root/build/host"
  trap testenv_stop EXIT
  cd "$root/build/host" && ctest --output-on-failure -j "$jobs" "$@"
) >"$hostlog" 2>&1 &
hostpid=$!
status=0
echo "test: Windows tests under Wine (build/win)"
(cd "$root/build/win" && ctest --output-on-failure -j "$jobs" "$@") || status=1
echo "test: native tests (build/host)"
wait "$hostpid" || status=1
cat "$hostlog"
exit $status
