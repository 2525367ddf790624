#!/usr/bin/env python3
"""The keying options measured from WAV files that dahdit.exe's batch mode renders under Wine.

  timing BUILD EXE     key-down and key-up edges: PARIS timing, Farnsworth gaps, element lengths
  envelope BUILD EXE   raised-cosine rise time, the largest envelope step, the spectrum 500 Hz off
  decode BUILD EXE     multimon-ng decodes callsigns, words, Farnsworth and a noisy test; seeds repeat

Edges are found on the envelope of a 1000 Hz tone: every element starts at phase 0 and the pitch
makes 8 samples a cycle, so each sample away from a zero crossing gives the gain exactly
(sample / (A sin(pi k / 4))). An edge is where the gain passes half way.
"""
import cmath
import difflib
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dahdit_batch_test import check, expected_decode, run_command, run_dahdit, win_path  # noqa: E402

RATE = 8000
FULL = 32767


def render(build, exe, work, name, text, args):
    """Renders text as a text-file test; returns the samples and the .txt the program wrote."""
    source = os.path.join(work, name + '.txt')
    with open(source, 'wb') as f:
        f.write(text.encode('latin-1'))
    out = os.path.join(work, name)
    rc, _, stderr = run_dahdit(build, exe, ['--out', win_path(out), '--type', 'file', '--file', win_path(source)] + args,
                               work)
    if not check(rc == 0, '%s: exit status %d, %r' % (name, rc, stderr)):
        return None, None
    base = [n for n in os.listdir(out) if n.endswith('.wav')][0][:-4]
    return read_wav(os.path.join(out, base + '.wav')), open(os.path.join(out, base + '.txt'), 'rb').read().decode('latin-1')


def render_type(build, exe, work, name, args):
    out = os.path.join(work, name)
    rc, _, stderr = run_dahdit(build, exe, ['--out', win_path(out)] + args, work)
    if not check(rc == 0, '%s: exit status %d, %r' % (name, rc, stderr)):
        return None, None
    base = [n for n in os.listdir(out) if n.endswith('.wav')][0][:-4]
    return os.path.join(out, base + '.wav'), open(os.path.join(out, base + '.txt'), 'rb').read().decode('latin-1')


def read_wav(path):
    with wave.open(path, 'rb') as w:
        data = w.readframes(w.getnframes())
    return [int.from_bytes(data[i:i + 2], 'little', signed=True) for i in range(0, len(data), 2)]


class Element:
    """One key-down at 1000 Hz: where it starts and its gain, sample by sample (None near zero crossings)."""

    def __init__(self, start, gains):
        self.start = start
        self.gains = gains

    def crossing(self, level, rising):
        """Time (in samples, fractional) where the gain passes level, on the rising or the falling side."""
        known = [(i, g) for i, g in enumerate(self.gains) if g is not None]
        if not rising:
            known = known[::-1]
        for (i0, g0), (i1, g1) in zip(known, known[1:]):
            if g0 < level <= g1:
                return self.start + i0 + (level - g0) / (g1 - g0) * (i1 - i0)
        return None


def elements(samples, amplitude=FULL):
    """Cuts the samples into key-downs: a run that starts at a zero sample followed by a non-zero one
    after at least 16 zero samples, and ends before 16 zero samples."""
    found = []
    i, n = 0, len(samples)
    quiet = 16
    while i < n:
        if samples[i] == 0:
            quiet += 1
            i += 1
            continue
        if quiet < 16:
            i += 1
            continue
        start = i - 1  # the element's first sample is the zero of phase 0
        end = i
        zeros = 0
        while end < n and zeros < 16:
            zeros = zeros + 1 if samples[end] == 0 else 0
            end += 1
        end -= zeros
        gains = []
        for t in range(start, end):
            s = math.sin(math.pi * (t - start) / 4)
            gains.append(samples[t] / (amplitude * s) if abs(s) > 0.5 else None)
        found.append(Element(start, gains))
        quiet = zeros
        i = end + zeros
    return found


def edges(samples):
    """(rise, fall) half-amplitude times of every key-down, in samples."""
    return [(e.crossing(0.5, True), e.crossing(0.5, False)) for e in elements(samples)]


def paris_text(words):
    return ' '.join(['PARIS'] * words) + '\n'


def word_starts(spans, dot):
    """The rise of every element that follows a gap longer than 5 dots."""
    starts = [spans[0][0]]
    for (_, fall), (rise, _) in zip(spans, spans[1:]):
        if rise - fall > 5 * dot:
            starts.append(rise)
    return starts


def cmd_timing(build, exe):
    work = tempfile.mkdtemp(prefix='dahdit-timing-')
    try:
        # PARIS is 50 units: 21 words have 20 word periods, 60 s at 20 wpm, 60 s of 35 words at 35 wpm.
        print('PARIS timing (first rise of word 1 to first rise of the last word):')
        for wpm, words, timing in [(20, 21, 'standard'), (35, 36, 'standard'), (20, 21, 'trainer'), (35, 36, 'trainer')]:
            samples, _ = render(build, exe, work, 'paris%d%s' % (wpm, timing), paris_text(words),
                                ['--wpm', str(wpm), '--pitch', '1000', '--timing', timing])
            if samples is None:
                continue
            starts = word_starts(edges(samples), RATE * 1.2 / wpm)
            seconds = (starts[-1] - starts[0]) / RATE
            print('  %2d wpm, %-8s timing: %d words, %.5f s for %d words (%.2f %% off 60 s)' %
                  (wpm, timing, len(starts), seconds, words - 1, (seconds / 60 - 1) * 100))
            check(len(starts) == words, 'PARIS at %d wpm: %d words found' % (wpm, len(starts)))
            if timing == 'standard':
                # Edges are exact to a fraction of a sample; rounding may put any element up to one sample off.
                check(abs(seconds - 60.0) <= 1.0 / RATE, 'PARIS at %d wpm with standard timing lasts %.5f s' % (wpm, seconds))

        # Standard timing, element by element: dots 1, dashes 3, gaps 1 (in a character), 3 and 7 units.
        samples, _ = render(build, exe, work, 'units', 'PARIS PARIS\n',
                            ['--wpm', '35', '--pitch', '1000', '--timing', 'standard', '--envelope', 'cosine'])
        if samples:
            unit = RATE * 1.2 / 35
            spans = edges(samples)
            worst = 0.0
            for k, (rise, fall) in enumerate(spans):
                worst = max(worst, abs((fall - rise) / unit - round((fall - rise) / unit)) * unit)
                if k + 1 < len(spans):
                    gap = spans[k + 1][0] - fall
                    worst = max(worst, abs(gap / unit - round(gap / unit)) * unit)
            print('  standard timing at 35 wpm: every element and gap within %.2f samples of whole units' % worst)
            check(worst <= 1.0, 'an element or gap %.2f samples off a whole number of units' % worst)

        # Farnsworth 25/5 (ARRL): ta = 60/s - 37.2/c s, character gap 3 ta/19, word gap 7 ta/19.
        ta = 60.0 / 5 - 37.2 / 25
        want_char, want_word = 3 * ta / 19, 7 * ta / 19
        samples, _ = render(build, exe, work, 'farnsworth', 'PARIS PARIS\n',
                            ['--wpm', '25', '--farnsworth', '5', '--pitch', '1000', '--envelope', 'cosine'])
        if samples:
            spans = edges(samples)
            gaps = [(b[0] - a[1]) / RATE for a, b in zip(spans, spans[1:])]
            dot = 1.2 / 25
            char_gaps = [g for g in gaps if 2 * dot < g < 2.5]
            word_gaps = [g for g in gaps if g >= 2.5]
            print('  Farnsworth 25/5: character gaps %s s (ARRL %.4f), word gap %s s (ARRL %.4f)' % (
                ', '.join('%.4f' % g for g in sorted(set(round(g, 4) for g in char_gaps))), want_char,
                ', '.join('%.4f' % g for g in word_gaps), want_word))
            check(len(char_gaps) == 8 and len(word_gaps) == 1, 'Farnsworth gaps found: %s' % gaps)
            check(all(abs(g - want_char) <= 0.001 for g in char_gaps), 'Farnsworth character gaps %s' % char_gaps)
            check(all(abs(g - want_word) <= 0.001 for g in word_gaps), 'Farnsworth word gap %s' % word_gaps)
            # The characters themselves keep the 25 wpm dot.
            inner = [g for g in gaps if g < 2 * dot]
            check(all(abs(g - dot) <= 1.0 / RATE for g in inner), 'gaps inside characters %s' % inner)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def largest_step(samples):
    """The largest change of gain from one envelope sample to the next (known gains 1 or 2 samples apart)."""
    most = 0.0
    for e in elements(samples):
        known = [(i, g) for i, g in enumerate(e.gains) if g is not None]
        for (i0, g0), (i1, g1) in zip(known, known[1:]):
            most = max(most, abs(g1 - g0) / (i1 - i0))
    return most


def fft(x):
    n = len(x)
    if n == 1:
        return x
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def spectrum(samples, size=1024):
    """Averaged power spectrum (Hann window, half-overlapping segments), in dB per bin."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    power = [0.0] * (size // 2)
    count = 0
    for at in range(0, len(samples) - size, size // 2):
        seg = fft([samples[at + i] * window[i] for i in range(size)])
        for k in range(size // 2):
            power[k] += abs(seg[k]) ** 2
        count += 1
    return [10 * math.log10(p / count + 1e-12) for p in power]


def sideband_db(samples, pitch, offset, size=1024):
    """The spectrum offset Hz above and below the tone, against the tone's own level (the worse side)."""
    db = spectrum(samples, size)
    hz = RATE / size
    tone = max(db[round(pitch / hz) - 2:round(pitch / hz) + 3])
    return max(db[round((pitch - offset) / hz)], db[round((pitch + offset) / hz)]) - tone


def cmd_envelope(build, exe):
    work = tempfile.mkdtemp(prefix='dahdit-envelope-')
    try:
        text = 'CQ CQ DE G4ABC PARIS 73\n'
        for ms in (1, 5, 10):
            samples, _ = render(build, exe, work, 'rise%d' % ms, text,
                                ['--wpm', '30', '--pitch', '1000', '--envelope', 'cosine:%d' % ms])
            if not samples:
                continue
            rises = [e.crossing(0.9, True) - e.crossing(0.1, True) for e in elements(samples)]
            falls = [e.crossing(0.1, False) - e.crossing(0.9, False) for e in elements(samples)]
            rise_ms, fall_ms = 1000 * sum(rises) / len(rises) / RATE, 1000 * sum(falls) / len(falls) / RATE
            print('cosine:%d: 10-90 %% rise %.3f ms, fall %.3f ms over %d elements' % (ms, rise_ms, fall_ms, len(rises)))
            check(abs(rise_ms - ms) <= 0.1 * ms and abs(fall_ms - ms) <= 0.1 * ms,
                  'cosine:%d rise %.3f ms, fall %.3f ms' % (ms, rise_ms, fall_ms))

        steps = {}
        sidebands = {}
        offsets = (200, 300, 500)
        for envelope in ('trainer', 'cosine'):
            samples, _ = render(build, exe, work, 'steps-' + envelope, text,
                                ['--wpm', '30', '--pitch', '1000', '--envelope', envelope])
            if samples:
                steps[envelope] = largest_step(samples)
            # The spectrum of 20 seconds of letter groups at 60 wpm, the most key-downs a second, at
            # 800 Hz; a short FFT (256 points, 31 Hz a bin) against the tone's own peak.
            wav, _ = render_type(build, exe, work, 'spectrum-' + envelope,
                                 ['--type', 'letters', '--seed', '7', '--wpm', '60', '--envelope', envelope])
            if wav:
                samples = read_wav(wav)[:20 * RATE]
                sidebands[envelope] = [sideband_db(samples, 800, offset, 256) for offset in offsets]
        if len(steps) == 2 and len(sidebands) == 2:
            print('largest step between two envelope samples: trainer ramp %.3f, cosine (5 ms) %.4f of full scale' %
                  (steps['trainer'], steps['cosine']))
            for envelope in ('trainer', 'cosine'):
                print('spectrum against an 800 Hz tone at 60 wpm, %-7s: %s' % (envelope, ', '.join(
                    '%d Hz off %.1f dB' % (o, db) for o, db in zip(offsets, sidebands[envelope]))))
            check(steps['cosine'] < 0.03, 'cosine envelope step %.4f' % steps['cosine'])
            check(all(db <= -40 for db in sidebands['cosine']), 'cosine sidebands %s' % sidebands['cosine'])
            check(sidebands['cosine'][-1] <= sidebands['trainer'][-1] - 20,
                  'cosine %.1f dB against the ramp %.1f dB at 500 Hz' % (sidebands['cosine'][-1], sidebands['trainer'][-1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def multimon(wav_path, dot_ms, char_gap_ms, work, bandpass=None):
    """multimon-ng decodes at fixed timing: the audio is stretched so a dot lasts 60 ms, and the gap
    unit is a third of the (stretched) character gap."""
    raw = os.path.join(work, 'decode.raw')
    effects = ['gain', '-6']
    if bandpass:
        effects = ['sinc', '%d-%d' % bandpass, 'gain', '-6']
    subprocess.run(['sox', wav_path, '-r', '22050', '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1', raw] + effects +
                   ['speed', '%.6f' % (dot_ms / 60.0), 'pad', '0', '1'], check=True, stderr=subprocess.DEVNULL)
    gap_ms = round(char_gap_ms * 60.0 / dot_ms / 3)
    out = subprocess.run(['multimon-ng', '-q', '-c', '-a', 'MORSE_CW', '-d', '60', '-g', str(gap_ms), '-y', '-t', 'raw',
                          raw], capture_output=True, text=True, timeout=300).stdout
    return ' '.join(out.split())


def cmd_decode(build, exe):
    work = tempfile.mkdtemp(prefix='dahdit-decode-keying-')
    try:
        ta = 60.0 / 8 - 37.2 / 20
        cases = [
            # name, args, dot ms, character gap ms
            ('callsigns', ['--type', 'callsigns', '--wpm', '25', '--timing', 'standard', '--envelope', 'cosine'], 48, 144),
            ('words', ['--type', 'words', '--wpm', '20'], 60, 180),
            ('farnsworth', ['--type', 'callsigns', '--wpm', '20', '--farnsworth', '8'], 60, 3 * ta / 19 * 1000),
        ]
        for name, args, dot_ms, gap_ms in cases:
            wav, shown = render_type(build, exe, work, name, args + ['--seed', '11'])
            if not wav:
                continue
            got, want = multimon(wav, dot_ms, gap_ms, work), expected_decode(shown.upper().replace('\r\n', ''))
            check(got == want, '%s: decoded\n  %s\nexpected\n  %s' % (name, got, want))
            print('%s: %d characters decoded as shown' % (name, len(want)))

        # Noise: the same callsigns at moderate signal-to-noise ratios, heard through a 500 Hz filter.
        # Counted in whole callsigns: those decoded exactly, in order.
        for snr in (12, 10, 8, 6):
            wav, shown = render_type(build, exe, work, 'noise%d' % snr,
                                     ['--type', 'callsigns', '--wpm', '25', '--seed', '11', '--noise', str(snr)])
            if not wav:
                continue
            want = expected_decode(shown.upper().replace('\r\n', '')).split()
            got = multimon(wav, 48, 144, work, bandpass=(550, 1050)).split()
            exact = sum(block.size for block in difflib.SequenceMatcher(None, got, want, autojunk=False).get_matching_blocks())
            print('noise at %2d dB in 500 Hz: %d of %d callsigns (%.0f %%) decoded exactly' %
                  (snr, exact, len(want), 100.0 * exact / len(want)))
            if snr == 10:
                check(exact >= 0.75 * len(want), 'noise at 10 dB: %d of %d callsigns decoded' % (exact, len(want)))

        # A seed repeats a test sample for sample, band conditions and all; another seed does not.
        everything = ['--type', 'qso', '--wpm', '22', '--timing', 'standard', '--envelope', 'cosine:4', '--noise', '10',
                      '--qsb', '60:0.3', '--qrm', '--chirp', '--farnsworth', '15', '--word-space', '2']
        first, _ = render_type(build, exe, work, 'seed-a', everything + ['--seed', '5'])
        again, _ = render_type(build, exe, work, 'seed-b', everything + ['--seed', '5'])
        other, _ = render_type(build, exe, work, 'seed-c', everything + ['--seed', '6'])
        if first and again and other:
            a, b, c = (open(p, 'rb').read() for p in (first, again, other))
            check(a == b, 'the same seed gave different samples')
            check(a != c, 'another seed gave the same samples')
        # The options at their defaults render exactly what no options render.
        plain, _ = render_type(build, exe, work, 'plain', ['--type', 'qso', '--seed', '5'])
        spelled, _ = render_type(build, exe, work, 'spelled', ['--type', 'qso', '--seed', '5', '--timing', 'trainer',
                                                                '--envelope', 'trainer', '--word-space', '0'])
        if plain and spelled:
            check(open(plain, 'rb').read() == open(spelled, 'rb').read(), 'default options changed the samples')
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(run_command({'timing': cmd_timing, 'envelope': cmd_envelope, 'decode': cmd_decode}))
