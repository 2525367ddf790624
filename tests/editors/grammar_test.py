#!/usr/bin/env python3
"""The editor grammar against the runtime and the examples.

usage: grammar_test.py VOCABULARY_DUMP GRAMMAR SCRIPT...
The grammar's command words and function names must be the runtime's own (from the vocabulary
export); then every script is tokenised with the grammar by a small engine of the TextMate rules it
uses (match, begin/end, captures, includes), and each command word, label, comment, data line,
variable, quoted string and @-call must carry the scope its kind calls for."""
import json
import re
import subprocess
import sys

dump, grammar_path, scripts = sys.argv[1], sys.argv[2], sys.argv[3:]
vocab = [line.split("\t") for line in subprocess.run([dump], capture_output=True, text=True, check=True).stdout.splitlines()]
commands = {w for role, owner, w in vocab if role == "command"}
functions = {w for role, owner, w in vocab if role == "function"}
grammar = json.load(open(grammar_path))
repo = grammar["repository"]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def words_of(rule, key):
    m = re.search(r"\(((?:[A-Z0-9]+\|)*[A-Z0-9]+)\)", repo[rule][key])
    return set(m.group(1).split("|")) if m else set()


grammar_commands = words_of("control", "begin") | words_of("command", "begin") | {"REM"}
if grammar_commands != commands:
    fail("command words: the grammar lacks %s and has %s beyond the runtime's"
         % (sorted(commands - grammar_commands), sorted(grammar_commands - commands)))
grammar_functions = words_of("builtin-call", "match")
if grammar_functions != functions:
    fail("function names: the grammar lacks %s and has %s beyond the runtime's"
         % (sorted(functions - grammar_functions), sorted(grammar_functions - functions)))


def expand(patterns):
    for p in patterns:
        if "include" in p:
            yield from expand([repo[p["include"][1:]]])
        elif "patterns" in p and "begin" not in p:
            yield from expand(p["patterns"])
        else:
            yield p


def tokenise(line):
    """[(start, end, scope)] for every named piece, outermost first."""
    spans = []

    def add(m, name, captures):
        if name:
            spans.append((m.start(), m.end(), name))
        for k, c in (captures or {}).items():
            if m.group(int(k)) is not None:
                spans.append((m.start(int(k)), m.end(int(k)), c["name"]))

    def run(patterns, pos, top):
        while pos <= len(line):
            best = None
            for p in expand(patterns):
                m = re.compile(p.get("match") or p["begin"]).search(line, pos)
                if m and (best is None or m.start() < best[0].start()):
                    best = (m, p)
            if best is None:
                return
            m, p = best
            if "match" in p:
                add(m, p.get("name"), p.get("captures"))
                pos = max(m.end(), pos + 1)
            else:
                add(m, p.get("name"), p.get("beginCaptures"))
                run(p.get("patterns", []), m.end(), False)
                return
            if top:
                return

    run(grammar["patterns"], 0, True)
    return spans


def scope_at(spans, at):
    found = [s for s in spans if s[0] <= at < s[1]]
    return found[-1][2] if found else ""


def expect(spans, at, prefix, what, where):
    got = scope_at(spans, at)
    if not got.startswith(prefix):
        fail("%s: %s has the scope '%s', not %s" % (where, what, got, prefix))


checked = 0
for script in scripts:
    for number, raw in enumerate(open(script, encoding="latin-1").read().splitlines(), 1):
        line = raw.lstrip(" \t")
        indent = len(raw) - len(line)
        if not line:
            continue
        where = "%s:%d" % (script, number)
        spans = tokenise(raw)
        checked += 1
        word = line.split(" ")[0]
        if word.upper() == "REM":
            expect(spans, indent, "comment.", "the REM line", where)
            continue
        if line.startswith(":"):
            if len(line) > 1:
                expect(spans, indent + 1, "entity.name.function.label", "the label", where)
            continue
        if line.startswith('"'):
            expect(spans, indent, "string.", "the data line", where)
            continue
        if line.startswith("%"):
            expect(spans, indent, "variable.", "the assigned variable", where)
            rest = len(word)
        else:
            kind = "keyword." if word.upper() in commands else "entity.name.function.call"
            expect(spans, indent, kind, "the command word " + word, where)
            rest = len(word)
        # The arguments, read as the runtime reads them: quotes, references and calls.
        i = indent + rest
        while i < len(raw):
            c = raw[i]
            if c == '"':
                expect(spans, i, "string.", "the quoted text", where)
                close = raw.find('"', i + 1)
                i = len(raw) if close < 0 else close + 1
                continue
            if c == "%" and i + 1 < len(raw) and (raw[i + 1].isalnum() or raw[i + 1] == "%"):
                expect(spans, i, "variable.", "the reference " + raw[i:i + 3], where)
                i += 2
                continue
            if c == "@":
                m = re.match(r"@([^(@,\"% ]+)\(", raw[i:])
                if m:
                    name = m.group(1)
                    kind = "support.function" if name.upper() in functions else "entity.name.function.call"
                    expect(spans, i + 1, kind, "@" + name, where)
            i += 1

print("%d lines of %d scripts tokenised" % (checked, len(scripts)))
sys.exit(1 if failures else 0)
