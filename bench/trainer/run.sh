#!/usr/bin/env bash
# Render speed of the trainer's engine as a multiple of real time, beside ebook2cw on the same text
# in the same run, and the peak memory of a one-hour render; with every keying and band option on as
# well. Prints figures; asserts nothing.
#   bench/trainer/run.sh [--env DIR] [--build] [MINUTES] [WPM]      (defaults: 60 minutes at 25 wpm)
# (--env and --build: bench/trainer/bench_env.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/trainer/bench_env.sh"
set -- "${bench_args[@]+"${bench_args[@]}"}"
minutes=${1:-60}
wpm=${2:-25}
bench_need "$root/build/host/bench/trainer/render_bench" "$root/build/win/trainer/dahdit.exe"
bench_start

bench="$root/build/host/bench/trainer/render_bench"
text="$work/hour.txt"
"$bench" make-text "$text" "$minutes" "$wpm"

row() { printf '%-34s %9s %10s %12s %14s\n' "$@"; }
ratio() { python3 -c "import sys; print('%.0fx' % (float(sys.argv[1]) / max(float(sys.argv[2]), 1e-6)))" "$1" "$2"; }
row "renderer" "wall s" "audio s" "real time" "peak RSS KiB"

# The engine natively, in-process (generator, renderer, WAV file).
read -r secs audio rss < <("$bench" render "$text" "$wpm" "$work/native")
row "dahdit engine (native)" "$secs" "$audio" "$(ratio "$audio" "$secs")" "$rss"

# Every option at once: standard timing with Farnsworth spacing, the cosine envelope, chirp, noise,
# fading and a second station.
everything=(--timing standard --farnsworth $((wpm * 3 / 4)) --word-space 1 --envelope cosine:5 --chirp
            --noise 10 --qsb 60:0.2 --qrm --seed 1)
read -r secs all_audio rss < <("$bench" render "$text" "$wpm" "$work/native-all" "${everything[@]}")
row "dahdit engine, every option" "$secs" "$all_audio" "$(ratio "$all_audio" "$secs")" "$rss"

# dahdit.exe's batch mode under Wine: the real program, Wine's start-up and memory included.
wine_batch() {
  /usr/bin/time -o "$work/wine.time" -f '%e %M' \
    wine "$root/build/win/trainer/dahdit.exe" --out "Z:${work//\//\\}\\wine" --type file \
    --file "Z:${text//\//\\}" --wpm "$wpm" "$@" </dev/null >/dev/null 2>&1
  read -r secs rss < "$work/wine.time"
}
wine_batch
row "dahdit.exe batch (Wine)" "$secs" "$audio" "$(ratio "$audio" "$secs")" "$rss"
wine_batch "${everything[@]}"
row "dahdit.exe batch, every option" "$secs" "$all_audio" "$(ratio "$all_audio" "$secs")" "$rss"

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
