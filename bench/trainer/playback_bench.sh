#!/usr/bin/env bash
# CPU the trainer's window uses while it plays a test through the sound device, per minute of
# playback, beside cw (Debian's unixcw) playing the same text to the same PulseAudio null sink in the
# same run; and the trainer's peak memory. Prints figures; asserts nothing.
#   bench/trainer/playback_bench.sh [--env DIR] [--build] [MINUTES] [WPM]  (defaults: 1 minute at 25 wpm)
# (--env and --build: bench/trainer/bench_env.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/trainer/bench_env.sh"
set -- "${bench_args[@]+"${bench_args[@]}"}"
minutes=${1:-1}
wpm=${2:-25}
bench_need "$root/build/win/tests/trainer/window/dahdit_drive.exe" "$root/build/win/bench/trainer/waveout_baseline.exe"
bench_start
ticks=$(getconf CLK_TCK)

# PARIS is the standard word: wpm of them last a minute.
python3 -c "import sys; print(' '.join(['PARIS'] * (int(sys.argv[1]) * int(sys.argv[2]))))" "$minutes" "$wpm" >"$work/text.txt"

row() { printf '%-30s %10s %10s %14s %14s\n' "$@"; }
row "player" "audio s" "CPU s" "CPU s per min" "peak RSS KiB"

# The trainer: driven through its window by dahdit_drive.exe. Its process is sampled from /proc
# (CPU in user + system mode, VmHWM) from "Test started" to "Test finished" in its event log.
drive="$root/build/win/tests/trainer/window/dahdit_drive.exe"
wine "$drive" "Z:${work//\//\\}\\text.txt" "$wpm" </dev/null >"$work/drive.out" 2>&1 &
drive_pid=$!
python3 - "$ticks" "$WINEPREFIX" >"$work/trainer.fig" <<'PY'
import glob, os, sys, time
ticks = float(sys.argv[1]); prefix = sys.argv[2]
def find():
    for p in glob.glob('/proc/[0-9]*'):
        try:
            cmd = open(p + '/cmdline', 'rb').read()
        except OSError:
            continue
        if b'dahdit_play' in cmd and cmd.rstrip(b'\0').endswith(b'dahdit.exe'):
            # Ours, not a trainer someone else's test is playing in another prefix.
            try:
                env = open(p + '/environ', 'rb').read().split(b'\0')
            except OSError:
                continue
            if ('WINEPREFIX=' + prefix).encode() in env:
                return p
    return None
def sample(p):
    f = open(p + '/stat').read().rsplit(')', 1)[1].split()
    hwm = [l for l in open(p + '/status') if l.startswith('VmHWM')][0].split()[1]
    return (int(f[11]) + int(f[12])) / ticks, int(hwm)
deadline = time.time() + 120  # a fresh prefix takes a while to open its first window
proc = None
while proc is None and time.time() < deadline:
    proc = find(); time.sleep(0.05)
began = time.time() - 1
traces = []
while not traces and time.time() < deadline:
    # Only this run's log: earlier runs leave theirs in the prefix.
    traces = [t for t in glob.glob(prefix + '/drive_c/users/*/Temp/dahdit_play*/trace.log')
              if os.path.getmtime(t) >= began]
    time.sleep(0.05)
trace = max(traces, key=os.path.getmtime)
start = end = None; hwm = 0
while proc and os.path.exists(proc):
    try:
        cpu, h = sample(proc)
    except (OSError, IndexError):
        break
    hwm = max(hwm, h)
    log = open(trace).read()
    if start is None and 'status Test started' in log:
        start = (time.time(), cpu)
    if start and end is None and 'status Test finished' in log:
        end = (time.time(), cpu)
    time.sleep(0.05)
if start and end:
    print('%.1f %.2f %d' % (end[0] - start[0], end[1] - start[1], hwm))
else:
    print('- - %d' % hwm)
PY
wait "$drive_pid" || true
read -r secs cpu rss <"$work/trainer.fig"
per_min=$(python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) * 60 / float(sys.argv[1])))" "$secs" "$cpu" 2>/dev/null || echo -)
row "dahdit window (Wine, waveOut)" "$secs" "$cpu" "$per_min" "$rss"

# The sound path alone under Wine: one buffer as long as the trainer's test, no window, no messages.
base_secs=${secs%.*}
[ "$base_secs" -ge 1 ] 2>/dev/null || base_secs=$((minutes * 60))
base=$(wine "$root/build/win/bench/trainer/waveout_baseline.exe" "$base_secs" </dev/null 2>/dev/null | tr -d '\r' || echo -)
per_min=$(python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) * 60 / float(sys.argv[1])))" "$base_secs" "$base" 2>/dev/null || echo -)
row "Wine waveOut alone (baseline)" "$base_secs" "$base" "$per_min" "-"

# cw: the same words at the same speed and pitch, to the same sink.
/usr/bin/time -o "$work/cw.time" -f '%e %U %S %M' cw -s p -w "$wpm" -t 800 <"$work/text.txt" >/dev/null 2>&1 || true
read -r secs user sys rss <"$work/cw.time"
cpu=$(python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) + float(sys.argv[2])))" "$user" "$sys")
per_min=$(python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) * 60 / float(sys.argv[1])))" "$secs" "$cpu")
row "cw (PulseAudio)" "$secs" "$cpu" "$per_min" "$rss"
echo "(audio s: wall time from the first sound to the end; the trainer's includes its last buffer's"
echo " round trip. Peak RSS of the trainer includes Wine's own libraries.)"
