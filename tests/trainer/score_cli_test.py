#!/usr/bin/env python3
"""dahdit.exe --score SENT TYPED under Wine, on a table of cases, judged from Linux.

  score_cli_test.py BUILD EXE

The score line is checked against fixed figures and, for a rendered Koch test copied with random
errors, against an alignment computed here with the same costs, independently of the program.
"""
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dahdit_batch_test as batch  # noqa: E402  (its Wine helpers)

check = batch.check
CODED = set(batch.CODES)


def tokens(text, sent):
    """Characters and single breaks, as the copy check reads them."""
    out, pending = [], False
    for c in text.upper():
        counts = c in CODED if sent else (' ' < c and c != '\x7f')
        if not counts:
            pending = bool(out)
            continue
        if pending:
            out.append(' ')
        pending = False
        out.append(c)
    return out


def right_of(sent, typed):
    """(right, sent characters) of the least-cost alignment: characters cost 2, breaks 1, a character
    never pairs with a break, and of equal costs the most right wins."""
    s, t = tokens(sent, True), tokens(typed, False)
    n, m = len(s), len(t)
    inf = (10 ** 9, 0)
    row = [(0, 0)]
    for j in range(1, m + 1):
        row.append((row[-1][0] + (1 if t[j - 1] == ' ' else 2), 0))
    for i in range(1, n + 1):
        new = [(row[0][0] + (1 if s[i - 1] == ' ' else 2), 0)]
        for j in range(1, m + 1):
            up = (row[j][0] + (1 if s[i - 1] == ' ' else 2), row[j][1])
            left = (new[j - 1][0] + (1 if t[j - 1] == ' ' else 2), new[j - 1][1])
            diag = inf
            if (s[i - 1] == ' ') == (t[j - 1] == ' '):
                cost, hit = (0, 0) if s[i - 1] == ' ' else ((0, 1) if s[i - 1] == t[j - 1] else (2, 0))
                diag = (row[j - 1][0] + cost, row[j - 1][1] + hit)
            new.append(min(up, left, diag, key=lambda v: (v[0], -v[1])))
        row = new
    return row[m][1], sum(1 for c in s if c != ' ')


def last_line(stdout):
    lines = stdout.replace('\r\n', '\n').rstrip('\n').split('\n')
    return lines[-1] if lines else ''


def main():
    build, exe = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix='dahdit-score-')
    try:
        def run_score(sent, typed):
            with open(os.path.join(work, 'sent.txt'), 'wb') as f:
                f.write(sent.encode('latin-1'))
            with open(os.path.join(work, 'typed.txt'), 'wb') as f:
                f.write(typed.encode('latin-1'))
            return batch.run_dahdit(build, exe, ['--score', batch.win_path(os.path.join(work, 'sent.txt')),
                                                 batch.win_path(os.path.join(work, 'typed.txt'))], work)

        cases = [
            # what, sent, typed, last line
            ('a perfect copy', 'cq de k1abc\r\n', 'CQ DE K1ABC', '9 of 9 characters right (100%)'),
            ('a dropped character', 'PARIS PARIS', 'PARS PARIS', '9 of 10 characters right (90%)'),
            ('an extra character', 'PARIS', 'PARRIS', '5 of 5 characters right (100%)'),
            ('a swapped pair', 'PARIS', 'PAIRS', '4 of 5 characters right (80%)'),
            ('a missed group break', 'WBM HAT', 'WBMHAT', '6 of 6 characters right (100%)'),
            ('an empty copy', 'WBM HAT\r\n', '', '0 of 6 characters right (0%)'),
            ('a copy far longer than the test', 'AB', 'XX AB ' + 'X' * 5000, '2 of 2 characters right (100%)'),
            ('one in eight rounds up', 'EEEE EEEE', 'EEEE EEET', '7 of 8 characters right (88%)'),
            ('89.5 % rounds up', 'EEEEE ' * 40, 'EEEEE ' * 19 + 'TEEEE ' * 21, '179 of 200 characters right (90%)'),
            ('gaps and line ends do not count', 'CQ "DE" (K)\r\n\r\n', 'cq de k', '5 of 5 characters right (100%)'),
        ]
        for what, sent, typed, want in cases:
            rc, stdout, stderr = run_score(sent, typed)
            check(rc == 0 and stderr == '', '%s: exit %d, stderr %r' % (what, rc, stderr))
            check(last_line(stdout) == want, '%s: last line %r, expected %r' % (what, last_line(stdout), want))

        # The alignment and its marks, as the check window shows them.
        rc, stdout, _ = run_score('K1ABC DE W2XYZ', 'k1abd x de w2yz')
        check(stdout.startswith('Sent:  K1ABC __DE W2XYZ\nTyped: K1ABD X DE W2_YZ\n' + ' ' * 11 + 'x +' + ' ' * 6 + '-\n'),
              'alignment rows:\n' + stdout)

        # A rendered Koch test, copied with errors of every kind: the count must be the one computed here.
        out = os.path.join(work, 'out')
        rc, _, stderr = batch.run_dahdit(build, exe, ['--out', batch.win_path(out), '--type', 'koch', '--koch', '9',
                                                      '--wpm', '15'], work)
        if check(rc == 0, 'rendering the Koch test: %r' % stderr):
            with open(os.path.join(out, 'Koch_09ch_15wpm.txt'), 'rb') as f:
                sent = f.read().decode('latin-1')
            rng = random.Random(5)
            typed = []
            for c in sent:
                r = rng.random()
                if c == ' ' and r < 0.05:
                    continue                                     # a group run into the next
                if c != ' ' and r < 0.04:
                    typed.append(rng.choice('WBMHATJSN'))         # wrong
                elif c != ' ' and r < 0.08:
                    pass                                         # missed
                elif c != ' ' and r < 0.11:
                    typed.append(c + rng.choice('WBMHATJSN'))     # extra
                else:
                    typed.append(c)
            typed = ''.join(typed)
            rc, stdout, stderr = run_score(sent, typed)
            right, total = right_of(sent, typed)
            want = '%d of %d characters right (%d%%)' % (right, total, (200 * right + total) // (2 * total))
            check(rc == 0 and last_line(stdout) == want, 'Koch copy: %r, expected %r' % (last_line(stdout), want))
            print('Koch copy: ' + want)

        # Bad input: status 2, one line on standard error, nothing on standard output.
        with open(os.path.join(work, 'big.txt'), 'wb') as f:
            f.write(b'E' * (16 * 1024 * 1024 + 1))
        os.mkdir(os.path.join(work, 'folder'))
        good = batch.win_path(os.path.join(work, 'typed.txt'))
        bad = [
            ([], 'usage: dahdit --score SENT.txt TYPED.txt'),
            ([good], 'usage:'),
            ([good, good, good], 'usage:'),
            ([batch.win_path(os.path.join(work, 'none.txt')), good], 'cannot open'),
            ([batch.win_path(os.path.join(work, 'folder')), good], 'cannot'),
            ([batch.win_path(os.path.join(work, 'big.txt')), good], 'is larger than 16 MiB'),
        ]
        for args, message in bad:
            rc, stdout, stderr = batch.run_dahdit(build, exe, ['--score'] + args, work)
            lines = stderr.splitlines()
            check(rc == 2 and len(lines) == 1 and lines[0].startswith('dahdit: ') and message in lines[0] and stdout == '',
                  '%s: exit %d, stdout %r, stderr %r' % (message, rc, stdout, stderr))
        rc, stdout, stderr = run_score('"" ()\r\n', 'E')
        check(rc == 2 and 'holds no character with a Morse code' in stderr and stdout == '',
              'a sent text without codes: %d %r' % (rc, stderr))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report()


def report():
    """The exit status of a run of checks, with its last line."""
    if batch.failures:
        print('%d check(s) failed' % len(batch.failures))
        return 1
    print('all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
