#!/usr/bin/env python3
"""End-to-end checks of dahdit.exe's batch mode under Wine, judged by outside tools.

  decode BUILD EXE        render practice texts; Python's wave and sox read the WAVs, and
                          multimon-ng's Morse decoder must give back the text of each .txt file
  cli BUILD EXE           bad input: exit status 2, one line on stderr, no file left behind
  mp3 BUILD EXE LAME      --mp3 starts lame.exe beside the program with the encoder's command line
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import wave

RATE = 8000
CODES = {
    '!': '.-...', '#': '-.--.', '$': '...-.-', '%': '...-.', '&': '-.-.-', '*': '...-.-', '+': '.-.-.',
    ',': '--..--', '-': '-....-', '.': '.-.-.-', '/': '-..-.', '0': '-----', '1': '.----', '2': '..---',
    '3': '...--', '4': '....-', '5': '.....', '6': '-....', '7': '--...', '8': '---..', '9': '----.',
    '=': '-...-', '?': '..--..', '@': '.-.-', 'A': '.-', 'B': '-...', 'C': '-.-.', 'D': '-..', 'E': '.',
    'F': '..-.', 'G': '--.', 'H': '....', 'I': '..', 'J': '.---', 'K': '-.-', 'L': '.-..', 'M': '--',
    'N': '-.', 'O': '---', 'P': '.--.', 'Q': '--.-', 'R': '.-.', 'S': '...', 'T': '-', 'U': '..-',
    'V': '...-', 'W': '.--', 'X': '-..-', 'Y': '-.--', 'Z': '--..',
}
# How the decoder writes the procedural signals the trainer sends as punctuation.
# KA (&, -.-.-) is left out of the texts: the decoder writes it as <._.__> and runs it into the next word.
DECODED = {'*': '<SK>', '$': '<SK>', '#': '(', '!': '&', '%': '<SN>'}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print('FAIL: ' + message)
    return condition


def wine_env(build):
    env = dict(os.environ)
    env.setdefault('WINEPREFIX', os.path.join(build, 'wineprefix'))
    env.setdefault('WINEDEBUG', '-all')
    env.setdefault('WINEDLLOVERRIDES', 'mscoree,mshtml=')
    env['WINEARCH'] = 'win64'
    return env


def win_path(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


def run_dahdit(build, exe, args, work):
    """Runs dahdit.exe; output goes through files so Wine's helpers cannot hold a pipe open."""
    out_path, err_path = os.path.join(work, 'stdout.txt'), os.path.join(work, 'stderr.txt')
    with open(out_path, 'wb') as out, open(err_path, 'wb') as err:
        rc = subprocess.run(['wine', exe] + args, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                            env=wine_env(build), timeout=180).returncode
    with open(out_path, 'rb') as f:
        stdout = f.read().decode('latin-1')
    with open(err_path, 'rb') as f:
        stderr = f.read().decode('latin-1')
    return rc, stdout, stderr


def expected_samples(text, wpm, spacing):
    dot = 9600 // wpm
    total = 0
    for c in text:
        for symbol in CODES.get(c, ''):
            total += (3 if symbol == '-' else 1) * dot + dot
        total += (spacing + 2) * dot
    return total


def expected_decode(text):
    words = []
    for c in text:
        words.append(DECODED.get(c, c) if c in CODES else ' ')
    return ' '.join(''.join(words).split())


def decode(wav_path, wpm, spacing, work):
    """multimon-ng decodes with fixed timing: stretch the audio so one dot lasts 60 ms, and set the
    gap unit so the character gap is three units and the word gap at least five."""
    dot_ms = (9600 // wpm) / 8.0
    raw = os.path.join(work, 'decode.raw')
    subprocess.run(['sox', wav_path, '-r', '22050', '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1', raw,
                    'gain', '-6', 'speed', '%.6f' % (dot_ms / 60.0), 'pad', '0', '1'],
                   check=True, stderr=subprocess.DEVNULL)
    gap_ms = round(60 * (3 + spacing) / 3)
    out = subprocess.run(['multimon-ng', '-q', '-c', '-a', 'MORSE_CW', '-d', '60', '-g', str(gap_ms), '-y',
                          '-t', 'raw', raw], capture_output=True, text=True, timeout=300).stdout
    return ' '.join(out.split())


def check_wav(path, text, wpm, spacing, pitch, volume):
    name = os.path.basename(path)
    with wave.open(path, 'rb') as w:
        check(w.getnchannels() == 1, name + ': mono')
        check(w.getsampwidth() == 2, name + ': 16-bit')
        check(w.getframerate() == RATE, name + ': 8000 Hz')
        frames = w.getnframes()
        data = w.readframes(frames)
    samples = expected_samples(text, wpm, spacing)
    check(frames == samples, '%s: %d samples, expected %d' % (name, frames, samples))
    check(os.path.getsize(path) == 46 + 2 * samples, name + ': 46-byte header and nothing after the data')
    sox = subprocess.run(['sox', '--i', '-s', path], capture_output=True, text=True).stdout.strip()
    check(sox == str(samples), '%s: sox counts %s samples' % (name, sox))
    values = [int.from_bytes(data[i:i + 2], 'little', signed=True) for i in range(0, len(data), 2)]
    peak = max(abs(v) for v in values)
    full = 32767 * volume / 8
    check(0.9 * full <= peak <= full + 1, '%s: peak %d for volume level %d' % (name, peak, volume))
    # Pitch from rising zero crossings over the tone samples.
    rising = sum(1 for a, b in zip(values, values[1:]) if a < 0 <= b)
    dot = 9600 // wpm
    tone = sum((3 if s == '-' else 1) * dot for c in text for s in CODES.get(c, ''))
    measured = rising * RATE / tone
    check(abs(measured - pitch) < 0.04 * pitch, '%s: pitch %.0f Hz, expected %d' % (name, measured, pitch))


def cmd_decode(build, exe):
    work = tempfile.mkdtemp(prefix='dahdit-decode-')
    try:
        story = os.path.join(work, 'story.txt')
        with open(story, 'wb') as f:
            f.write(b"cq cq de g4abc/p = test 1, 2? + *\r\nthe (quick) fox: 73\n! % # end\n")
        cases = [
            # args, base name, wpm, spacing, pitch, volume
            (['--type', 'koch', '--koch', '40', '--wpm', '20', '--spacing', '3', '--pitch', '640', '--volume', '4'],
             'Koch_40ch_20wpm', 20, 3, 600, 4),
            (['--type', 'qso', '--wpm', '35', '--pitch', '1000'], 'QSO_35wpm', 35, 0, 1000, 8),
            (['--type', 'letters', '--wpm', '99', '--spacing', '12'], 'Letters_60wpm', 60, 12, 800, 8),
            (['--type', 'numbers', '--wpm', '13', '--pitch', '400', '--volume', '7'], 'Numbers_13wpm', 13, 0, 400, 7),
            (['--type', 'file', '--file', win_path(story), '--wpm', '15', '--spacing', '1'],
             'story.txt_15wpm', 15, 1, 800, 8),
        ]
        for args, base, wpm, spacing, pitch, volume in cases:
            out = os.path.join(work, base)
            rc, stdout, stderr = run_dahdit(build, exe, ['--out', win_path(out)] + args, work)
            if not check(rc == 0, '%s: exit status %d, stderr %r' % (base, rc, stderr)):
                continue
            check(sorted(os.listdir(out)) == [base + '.txt', base + '.wav'], base + ': files ' + str(os.listdir(out)))
            with open(os.path.join(out, base + '.txt'), 'rb') as f:
                shown = f.read().decode('latin-1')
            check(shown.endswith('\r\n') and '\n' not in shown.replace('\r\n', ''), base + ': lines end in CR LF')
            check(shown == shown.lower(), base + ': text in lower case')
            # The test as sent: the .txt's lines joined by the CR LF the generator put between them.
            text = shown.upper()
            if not base.startswith('story'):
                text = text[:-2]  # group and contact texts are one line
            check_wav(os.path.join(out, base + '.wav'), text, wpm, spacing, pitch, volume)
            got, want = decode(os.path.join(out, base + '.wav'), wpm, spacing, work), expected_decode(text)
            check(got == want, '%s: decoded\n  %s\nexpected\n  %s' % (base, got, want))
            print('%s: %d characters decoded as sent' % (base, len(text)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def write(folder, name, data):
    """Writes a file and returns its name as the Windows program sees it."""
    path = os.path.join(folder, name)
    with open(path, 'wb') as f:
        f.write(data)
    return win_path(path)


def cmd_cli(build, exe):
    work = tempfile.mkdtemp(prefix='dahdit-cli-')
    try:
        out = os.path.join(work, 'out')
        os.mkdir(out)
        with open(os.path.join(work, 'blocker'), 'w') as f:
            f.write('a file where a folder should be')
        cases = [
            (['--out', win_path(out), '--colour', 'red'], 'unknown option --colour'),
            (['--out', win_path(out), '--type', 'file', '--file', win_path(os.path.join(work, 'none.txt'))],
             'cannot open the text file'),
            (['--out', win_path(os.path.join(work, 'blocker', 'x')), '--type', 'qso'], 'cannot write to the folder'),
            (['--type', 'qso'], 'option --out DIR is required'),
            (['--out', win_path(out), '--wpm'], 'option --wpm needs a value'),
            # Text files no test can be made of: nothing but characters without a code, and a text
            # whose test would last longer than a WAV file can hold (refused before rendering).
            (['--out', win_path(out), '--type', 'file', '--file', write(work, 'no-code.txt', b'~^{}|<>;:()[]\\_\r\n')],
             'the test is empty'),
            (['--out', win_path(out), '--type', 'file', '--wpm', '10', '--spacing', '12',
              '--file', write(work, 'long.txt', b'0' * 100000)], 'the text file'),
        ]
        for args, message in cases:
            rc, stdout, stderr = run_dahdit(build, exe, args, work)
            check(rc == 2, '%s: exit status %d' % (message, rc))
            lines = stderr.splitlines()
            check(len(lines) == 1 and lines[0].startswith('dahdit: ' + message),
                  '%s: stderr %r' % (message, stderr))
            check(stdout == '', '%s: stdout %r' % (message, stdout))
            check(os.listdir(out) == [], '%s: files left %s' % (message, os.listdir(out)))
        # Clamped values still render, named after the clamped speed.
        rc, _, stderr = run_dahdit(build, exe, ['--out', win_path(out), '--koch', '0', '--wpm', '5'], work)
        check(rc == 0 and sorted(os.listdir(out)) == ['Koch_02ch_10wpm.txt', 'Koch_02ch_10wpm.wav'],
              'clamped run: %d %r %s' % (rc, stderr, os.listdir(out)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def cmd_mp3(build, exe, lame):
    work = tempfile.mkdtemp(prefix='dahdit-mp3-')
    try:
        program = os.path.join(work, 'prog')
        os.mkdir(program)
        shutil.copy(exe, program)
        out = os.path.join(work, 'out')
        # Without the encoder: files, a note, no failure.
        rc, _, stderr = run_dahdit(build, os.path.join(program, 'dahdit.exe'),
                                   ['--out', win_path(out), '--type', 'qso', '--wpm', '20', '--mp3'], work)
        check(rc == 0 and 'no lame.exe' in stderr, 'no encoder: %d %r' % (rc, stderr))
        shutil.copy(lame, os.path.join(program, 'lame.exe'))
        rc, _, stderr = run_dahdit(build, os.path.join(program, 'dahdit.exe'),
                                   ['--out', win_path(out), '--type', 'qso', '--wpm', '20', '--mp3'], work)
        check(rc == 0 and stderr == '', 'with encoder: %d %r' % (rc, stderr))
        record = os.path.join(program, 'lame-args.txt')
        deadline = time.time() + 30
        while not os.path.exists(record) and time.time() < deadline:
            time.sleep(0.2)
        if check(os.path.exists(record), 'the encoder was not started'):
            time.sleep(0.5)
            with open(record, 'rb') as f:
                args, show = f.read().decode('latin-1').split('\n')[:2]
            folder = win_path(out)
            want = ('"{0}\\QSO_20wpm.wav" "{0}\\QSO_20wpm.mp3" -b 32 --resample 16 --lowpass 1000 '
                    '--ta "Dahdit" --tt"QSO_20wpm"').format(folder)
            check(args.strip() == want, 'encoder command line\n  %s\nexpected\n  %s' % (args, want))
            check(show == 'show=0', 'encoder window: ' + show)
            check(os.path.exists(os.path.join(out, 'QSO_20wpm.wav')), 'the WAV exists when the encoder starts')
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_command(commands):
    """Runs the command named by the first argument with the build folder and the rest; 0 when every check passed."""
    command, build = sys.argv[1], sys.argv[2]
    commands[command](build, *sys.argv[3:])
    if failures:
        print('%d check(s) failed' % len(failures))
        return 1
    print('all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(run_command({'decode': cmd_decode, 'cli': cmd_cli, 'mp3': cmd_mp3}))
