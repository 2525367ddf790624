#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: native ones directly, Windows ones
# under Wine with a virtual display and a null sound sink. Exit status 0 only when all pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

source "$root/scripts/testenv.sh"
trap testenv_stop EXIT
testenv_start "$root/build/win"

status=0
(cd "$root/build/host" && ctest --output-on-failure -j 2 "$@") || status=1
(cd "$root/build/win" && ctest --output-on-failure -j 2 "$@") || status=1
exit $status
