#!/usr/bin/env python3
"""A test played through the trainer's window and the real waveOut device must come out of the
sound server as Morse that an outside decoder (multimon-ng) reads back as the test's text.

  sound_capture_test.py BUILD DRIVE_EXE

Records the null sink's monitor with parecord while dahdit_drive.exe plays a text file through
the window. Exit 77 (skipped) when no sound server is reachable.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import dahdit_batch_test as batch  # noqa: E402  (its decoder and Wine helpers)

TEXT = 'cq cq de dahdit test 5nn 73\r\n'
WPM = 30


def play_and_capture(build, drive, work):
    """Plays TEXT through the window while recording the sink's monitor; returns (rc, shown, decoded)."""
    text_file = os.path.join(work, 'capture.txt')
    with open(text_file, 'wb') as f:
        f.write(TEXT.encode('ascii'))
    capture = os.path.join(work, 'capture.wav')
    if os.path.exists(capture):
        os.remove(capture)
    rec = subprocess.Popen(['parecord', '--latency-msec=50', '--device=test_sink.monitor', '--file-format=wav',
                            '--channels=1', '--rate=8000', '--format=s16le', capture],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Play only once the recorder is writing, or the first character is lost.
    deadline = time.time() + 10
    while time.time() < deadline and (not os.path.exists(capture) or os.path.getsize(capture) <= 44):
        time.sleep(0.05)
    rc, stdout, stderr = batch.run_dahdit(build, drive, [batch.win_path(text_file), str(WPM)], work)
    time.sleep(0.5)
    rec.send_signal(signal.SIGINT)
    rec.wait(timeout=10)
    if rc != 0:
        print('driver: ' + stderr.strip())
    return rc, stdout, batch.decode(capture, WPM, 0, work)


def main():
    build, drive = sys.argv[1], sys.argv[2]
    if subprocess.run(['pactl', 'info'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print('no sound server: skipped')
        return 77
    expected = batch.expected_decode(TEXT.upper())
    work = tempfile.mkdtemp(prefix='dahdit_capture_')
    try:
        # Another try only if a capture does not decode: on a loaded machine the sound
        # server can drop a stretch of audio, which says nothing about the trainer.
        for attempt in (1, 2, 3):
            rc, shown, decoded = play_and_capture(build, drive, work)
            print('attempt %d decoded:  %s' % (attempt, decoded))
            if rc == 0 and decoded == expected:
                break
        print('expected:           ' + expected)
        batch.check(rc == 0, 'the test did not finish (rc %d)' % rc)
        batch.check(shown == TEXT, 'text window shows %r, not %r' % (shown, TEXT))
        batch.check(decoded == expected, 'captured sound decodes to %r' % decoded)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if batch.failures:
        return 1
    print('all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
