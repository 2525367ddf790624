#!/usr/bin/env bash
# Render speed of the trainer's engine as a multiple of real time, beside ebook2cw on the same text
# in the same run, and the peak memory of a one-hour render. Prints figures; asserts nothing.
#   bench/trainer/run.sh [MINUTES] [WPM]      (defaults: 60 minutes at 25 wpm)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-60}
wpm=${2:-25}
"$root/scripts/build.sh" >/dev/null

work=$(mktemp -d)
source "$root/scripts/testenv.sh"
cleanup() { testenv_stop; rm -rf "$work"; }
trap cleanup EXIT
testenv_start "$root/build/win"

bench="$root/build/host/bench/trainer/render_bench"
text="$work/hour.txt"
"$bench" make-text "$text" "$minutes" "$wpm"

row() { printf '%-34s %9s %10s %12s %14s\n' "$@"; }
ratio() { python3 -c "import sys; print('%.0fx' % (float(sys.argv[1]) / max(float(sys.argv[2]), 1e-6)))" "$1" "$2"; }
row "renderer" "wall s" "audio s" "real time" "peak RSS KiB"

# The engine natively, in-process (generator, renderer, WAV file).
read -r secs audio rss < <("$bench" render "$text" "$wpm" "$work/native")
row "dahdit engine (native)" "$secs" "$audio" "$(ratio "$audio" "$secs")" "$rss"

# dahdit.exe's batch mode under Wine: the real program, Wine's start-up and memory included.
/usr/bin/time -o "$work/wine.time" -f '%e %M' \
  wine "$root/build/win/trainer/dahdit.exe" --out "Z:${work//\//\\}\\wine" --type file \
  --file "Z:${text//\//\\}" --wpm "$wpm" </dev/null >/dev/null 2>&1
read -r secs rss < "$work/wine.time"
row "dahdit.exe batch (Wine)" "$secs" "$audio" "$(ratio "$audio" "$secs")" "$rss"

# ebook2cw on the same text: 8000 Hz, same speed and pitch; it encodes MP3 as it goes (it writes
# nothing else), and keys with its own word gaps, so its audio length differs.
mkdir -p "$work/eb"
(cd "$work/eb" && HOME="$work/eb" /usr/bin/time -o "$work/eb.time" -f '%e %M' \
  ebook2cw -w "$wpm" -f 800 -s 8000 -c "-nosplit" -o eb "$text" >"$work/eb.log" 2>&1)
read -r secs rss < "$work/eb.time"
# Its total is printed as 13s, 4:05 or 1:02:49.
ebaudio=$(python3 -c '
import re, sys
t = re.search(r"total time: ([0-9:]+)s?", open(sys.argv[1]).read()).group(1)
s = 0
for part in t.split(":"): s = s * 60 + int(part)
print(s)' "$work/eb.log")
row "ebook2cw (MP3 out)" "$secs" "$ebaudio" "$(ratio "$ebaudio" "$secs")" "$rss"
