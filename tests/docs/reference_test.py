#!/usr/bin/env python3
"""The reference against the runtime.

usage: reference_test.py VOCABULARY_DUMP TALPACK DOCS_DIR
Every command word, subcommand, option word and function name of the runtime's keyword tables has a
heading of its own in the reference (`FILE`, `FILE COPY`, `OPTION FIELDSEP`, `@FILE`), every element
type one in elements.md, and every other word the tables hold (flags, styles, roots, modes) appears in
the text; every taluma example packs and passes talpack --check --strict; every link between the
chapters leads to a file and a heading that exist."""
import os
import re
import subprocess
import sys
import tempfile

dump, talpack, docs = sys.argv[1:4]
vocab = [line.split("\t") for line in subprocess.run([dump], capture_output=True, text=True, check=True).stdout.splitlines()]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def anchor(heading):
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


chapters = {}
for name in sorted(os.listdir(docs)):
    if name.endswith(".md"):
        chapters[name] = open(os.path.join(docs, name), encoding="utf-8").read()

headings = {}   # the text of every `...` heading -> chapter
anchors = {}    # chapter -> anchors of its headings
examples = []   # (chapter, line, text)
for name, text in chapters.items():
    anchors[name] = set()
    in_block, block, start, fence = False, [], 0, ""
    for number, line in enumerate(text.splitlines(), 1):
        if in_block:
            if line.startswith("```"):
                in_block = False
                if fence == "taluma":
                    examples.append((name, start, "\n".join(block) + "\n"))
            else:
                block.append(line)
            continue
        if line.startswith("```"):
            in_block, block, start, fence = True, [], number, line[3:].strip()
            continue
        m = re.match(r"(#+) (.*)$", line)
        if m:
            anchors[name].add(anchor(m.group(2)))
            for word in re.findall(r"`([^`]+)`", m.group(2)):
                headings.setdefault(word, name)
all_text = "\n".join(chapters.values())
quoted = set(re.findall(r"`([^`\n]+)`", all_text))

for role, owner, word in vocab:
    if role == "command":
        wanted, where = word, None
    elif role == "function":
        wanted, where = "@" + word, None
    elif role in ("subcommand", "option"):
        wanted, where = owner + " " + word, None
    elif role == "type":
        wanted, where = word, "elements.md"
    else:
        if word not in quoted and not any(word in q.split() for q in quoted):
            fail("the %s word %s of %s appears nowhere in the reference" % (role, word, owner))
        continue
    if wanted not in headings:
        fail("no heading for %s %s" % (role, wanted))
    elif where and (where not in chapters or headings[wanted] != where) and not re.search(r"^#+ .*`%s`" % re.escape(wanted), chapters.get(where, ""), re.M):
        fail("the element type %s has no heading in %s" % (wanted, where))

for name, text in chapters.items():
    for target in re.findall(r"\]\(([^)]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue
        file, _, frag = target.partition("#")
        path = os.path.normpath(os.path.join(docs, file)) if file else os.path.join(docs, name)
        if not os.path.exists(path):
            fail("%s links to %s, which does not exist" % (name, target))
        elif frag and os.path.basename(path) in anchors and frag not in anchors[os.path.basename(path)]:
            fail("%s links to %s, which has no heading #%s" % (name, target, frag))

with tempfile.TemporaryDirectory() as work:
    for i, (name, line, source) in enumerate(examples):
        script = os.path.join(work, "example%d.tal" % i)
        open(script, "w", encoding="latin-1").write(source)
        check = subprocess.run([talpack, "--check", "--strict", script], capture_output=True, text=True)
        if check.returncode != 0:
            fail("%s:%d: the example does not pass talpack --check --strict:\n%s" % (name, line, check.stdout + check.stderr))
        pack = subprocess.run([talpack, script, "--container", script + ".bin"], capture_output=True, text=True)
        if pack.returncode != 0:
            fail("%s:%d: the example does not pack:\n%s" % (name, line, pack.stderr))

print("%d words, %d examples, %d chapters checked" % (len(vocab), len(examples), len(chapters)))
sys.exit(1 if failures else 0)
