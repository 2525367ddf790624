#!/usr/bin/env python3
"""The trainer's learning windows, driven under Wine as a user would (learn_drive.exe), judged from
Linux: the copy check's marks and score against an alignment computed here, the record file read with
Python's csv module, the weighting measured over a whole generated test, the adaptive Koch level, instant
recognition, the statistics, and a damaged record that is left alone until it is set aside.

  learning_test.py BUILD DRIVE_EXE

Screenshots of the windows go to BUILD/learning-shots/ for a person to look at.
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import dahdit_batch_test as batch  # noqa: E402  (its Wine helpers)
import score_cli_test as score  # noqa: E402  (its alignment)

check = batch.check
HEADER = ['date', 'type', 'wpm', 'effective_wpm', 'koch_level', 'sent', 'right', 'percent', 'characters',
          'confusions', 'response_ms']
SCORE = re.compile(r'^(\d+) of (\d+) characters right \((\d+)%\)$', re.M)


def unescape(text):
    return re.sub(r'\\x([0-9A-F]{2})', lambda m: chr(int(m.group(1), 16)), text)


def run_step(build, drive, step, work, shots):
    """Runs one step; returns {NAME: [texts]}. Screenshots are taken when the step asks."""
    out_path = os.path.join(work, step + '.out')
    with open(out_path, 'wb') as out:
        proc = subprocess.Popen(['wine', drive, step, batch.win_path(work)], stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, env=batch.wine_env(build))
        seen = 0
        deadline = time.time() + 300
        while proc.poll() is None and time.time() < deadline:
            time.sleep(0.2)
            with open(out_path, 'rb') as f:
                lines = f.read().decode('latin-1').splitlines()
            for line in lines[seen:]:
                if line.startswith('SHOT '):
                    name = line[5:].strip()
                    time.sleep(0.7)
                    subprocess.run(['import', '-window', 'root', os.path.join(shots, name + '.png')],
                                   stderr=subprocess.DEVNULL)
                    open(os.path.join(work, 'shot-%s.done' % name), 'w').close()
            seen = len(lines)
        if proc.poll() is None:
            proc.kill()
    with open(out_path, 'rb') as f:
        text = f.read().decode('latin-1')
    said = {}
    for line in text.splitlines():
        name, _, rest = line.rstrip('\r').partition(' ')
        said.setdefault(name, []).append(unescape(rest))
    check(proc.returncode == 0 and 'FAIL' not in said, '%s: exit %s, %s' % (step, proc.returncode, said.get('FAIL')))
    return said


def record(work):
    path = os.path.join(work, 'appdata', 'Dahdit', 'record.tsv')
    with open(path, newline='', encoding='latin-1') as f:
        rows = list(csv.reader(f, delimiter='\t'))
    check(rows and rows[0] == HEADER, 'record header: %r' % (rows[:1],))
    return [dict(zip(HEADER, r)) for r in rows[1:]]


def entries(field):
    """'W:20:19 B:2:1' -> {'W': ['20', '19'], ...}; 'M>N:3' -> {'M>N': ['3']}."""
    out = {}
    for entry in field.split():
        key, _, rest = entry.partition(':')
        out[key] = rest.split(':')
    return out


def blocks(result):
    """The alignment's columns: (sent, typed, mark) for every column of every block."""
    lines = result.split('\r\n')
    columns = []
    for k, line in enumerate(lines):
        if not line.startswith('Sent:  '):
            continue
        sent, typed = line[7:], lines[k + 1][7:]
        marks = lines[k + 2][7:] if lines[k + 2].startswith('       ') else ''
        width = max(len(sent), len(typed))
        sent, typed, marks = sent.ljust(width), typed.ljust(width), marks.ljust(width)
        columns += list(zip(sent, typed, marks))
    return columns


def reg_value(build, name):
    out = subprocess.run(['wine', 'reg', 'query', r'HKCU\Software\Quenby\Dahdit', '/v', name], capture_output=True,
                         text=True, env=batch.wine_env(build), stdin=subprocess.DEVNULL).stdout
    m = re.search(name + r'\s+REG_\w+\s+(\S+)', out)
    return m.group(1) if m else None


def main():
    build, drive = sys.argv[1], sys.argv[2]
    shots = os.path.join(build, 'learning-shots')
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix='dahdit-learn-')
    try:
        # A Koch test at 60 wpm, 5 characters, paused after 130; a copy with every kind of mistake.
        said = run_step(build, drive, 'copy', work, shots)
        heard, typed, result = said['HEARD'][0], said['TYPED'][0], said['RESULT'][0]
        right, total = score.right_of(heard, typed)
        percent = (200 * right + total) // (2 * total)
        want = '%d of %d characters right (%d%%)' % (right, total, percent)
        got = SCORE.findall(result.replace('\r', '').replace('Score: ', ''))
        check(result.startswith('Score: ' + want) and got == [(str(right), str(total), str(percent))] * 2,
              'check window: %r, expected %r at the top and as the last line of the check' % (got, want))
        columns = blocks(result)
        ms = [c for c in columns if c[0] == 'M']
        missed = [c for c in columns if c[2] == '-']
        check(ms and all(c == ('M', 'N', 'x') for c in ms), 'every M marked as typed N: %r' % ms[:5])
        check(len(missed) == 1, 'the dropped character, and only it, is marked missed: %r' % missed)
        check(('_', 'X', '+') in columns, 'the extra X is marked extra')
        check(result.split('Most often missed: ')[-1].startswith('M ('), 'M is missed most often')
        check('Recorded in ' in result, 'the check says it was recorded: ' + result[-200:])
        rows = record(work)
        check(len(rows) == 1, 'one row after the first check: %d' % len(rows))
        first = rows[0]
        check((first['type'], first['wpm'], first['koch_level']) == ('koch', '60', '5'), 'row: %r' % first)
        check((first['sent'], first['right'], first['percent']) == (str(total), str(right), str(percent)),
              'row counts %s/%s, expected %d/%d' % (first['right'], first['sent'], right, total))
        chars = entries(first['characters'])
        confusions = entries(first['confusions'])
        check(chars.get('M', ['', 'x'])[1] == '0' and confusions.get('M>N') == [str(len(ms))] and
              sorted(confusions) == sorted(['M>N', missed[0][0] + '>'] if missed else ['M>N']),
              'M never right, always N, one dropped: %r / %r' % (first['characters'], first['confusions']))
        print('copy: ' + want)

        # Weighting on: the next test leans toward M, measured over the whole generated test.
        said = run_step(build, drive, 'weighted', work, shots)
        check(said.get('EARLY', [''])[0].startswith('The test is still running'), 'a check while playing: %r' % said.get('EARLY'))
        text = said['TEST'][0].replace(' ', '')
        counts = {c: text.count(c) for c in 'WBMHA'}
        share = counts['M'] / len(text)
        check(share > 0.35 and all(counts[c] > 0 for c in 'WBHA'),
              'weighted test: M %.0f%% of %d characters (alike would be 20%%), counts %r' % (100 * share, len(text), counts))
        print('weighted: M is %.0f%% of %d characters (20%% unweighted), counts %r' % (100 * share, len(text), counts))
        check(len(record(work)) == 2, 'two rows')

        # Adaptive Koch on: a right copy of 130 characters at level 5 moves the level to 6.
        said = run_step(build, drive, 'adaptive', work, shots)
        check('so the next test adds T, the 6th character (level 6)' in said['RESULT'][0], 'adaptive: ' + said['RESULT'][0][-300:])
        check(said['KOCH'] == ['6'], 'Koch level after the check: %r' % said['KOCH'])
        check(said['STATUS'] == ['Koch level 6: T added'], 'status: %r' % said['STATUS'])
        rows = record(work)
        check(len(rows) == 3 and rows[2]['percent'] == '100' and rows[2]['koch_level'] == '5', 'third row: %r' % rows[-1:])
        check(reg_value(build, 'KochChars') == '0x6' and reg_value(build, 'AdaptiveKoch') == '0x1' and
              reg_value(build, 'WeightWeak') == '0x1', 'settings kept at exit')

        # Instant recognition from the keyboard: two right, one wrong, Esc.
        said = run_step(build, drive, 'recognition', work, shots)
        answers = said.get('ANSWER', [])
        check(len(answers) == 3 and [a.split()[2] for a in answers] == ['right', 'right', 'wrong'], 'answers: %r' % answers)
        rows = record(work)
        last = rows[-1]
        check((last['type'], last['sent'], last['right']) == ('recognition', '3', '2'), 'recognition row: %r' % last)
        timed = entries(last['response_ms'])
        check(sum(int(v[1]) for v in timed.values()) == 3 and all(0 <= int(v[0]) < 20000 for v in timed.values()),
              'response times: %r' % last['response_ms'])
        check(said['STATUS'] == ['Recorded: 2 of 3 characters right.'], 'status: %r' % said['STATUS'])

        # The statistics: the same figures as text.
        said = run_step(build, drive, 'statistics', work, shots)
        stats = said['STATS'][0]
        check(stats.startswith('Sessions: 4\r\n') and ('  koch  60 wpm' in stats) and '\r\nM: ' in stats, 'stats: ' + stats[:400])
        check(said['ASIDE_ENABLED'] == ['0'], 'nothing to set aside')

        # A damaged record: left byte for byte until set aside, then the readable rows are kept.
        path = os.path.join(work, 'appdata', 'Dahdit', 'record.tsv')
        with open(path, 'ab') as f:
            f.write(b'2024-01-01 10:00:00\tkoch\t25\n')
        with open(path, 'rb') as f:
            damaged = f.read()
        said = run_step(build, drive, 'damaged', work, shots)
        results = said.get('RESULT', [])
        check(len(results) == 2 and 'Not recorded: the record is damaged (line 6: 3 columns' in results[0],
              'damaged check: %r' % results[:1])
        check('is damaged (line 6' in said['STATS'][0], 'stats name the damage: ' + said['STATS'][0][:300])
        aside = os.path.join(work, 'appdata', 'Dahdit', 'record-damaged-1.tsv')
        check(os.path.exists(aside) and open(aside, 'rb').read() == damaged, 'the damaged record kept as it was')
        check('record-damaged-1.tsv' in said['ASIDE'][0], 'aside message: %r' % said['ASIDE'])
        check(len(results) == 2 and 'Recorded in ' in results[1], 'recorded after setting aside: %r' % results[1:])
        rows = record(work)
        check(len(rows) == 5 and rows[3]['type'] == 'recognition', 'readable rows kept, one added: %d' % len(rows))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return score.report()


if __name__ == '__main__':
    sys.exit(main())
