#!/usr/bin/env bash
# pack.sh TALPACK WINBUILD OUT.exe: binds setup.tal, the trainer, its read-me and licence, the version
# information and the icon into one setup.exe made from WINBUILD's runtime.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
talpack=$1 winbuild=$2 out=$3
"$talpack" "$here/setup.tal" -o "$out" --runtime "$winbuild/runtime/app/ostrel.exe" \
  --resource FILE Dahdit.exe "$winbuild/trainer/dahdit.exe" \
  --resource FILE ReadMe.txt "$here/ReadMe.txt" \
  --resource FILE License.txt "$here/License.txt" \
  --res "$winbuild/package/setup.res"
