#!/usr/bin/env bash
# The release ostrel.exe's size, by where its bytes come from: each runtime layer (its code, its
# constant and initialised data, and the unwind tables of its functions), the C++ and C runtimes,
# zlib, the import tables, and the rest (headers, alignment, relocations, resources); then its
# largest functions. Zero-initialised data takes no room in the file and is left out.
# Reads the map the release link leaves beside the program (run scripts/build.sh first; nothing is
# built here): bench/runtime/size_bench.sh [BUILD_DIR] [TOP]   (defaults: build/release, 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
top=${2:-15}
exe="$build/runtime/app/ostrel.exe"
map="$build/runtime/app/ostrel.map"
if [[ ! -f $exe || ! -f $map ]]; then
  echo "size_bench: no $exe and its map; run scripts/build.sh first" >&2
  exit 1
fi
python3 - "$exe" "$map" "$top" <<'PY'
import collections, os, re, sys
exe, map_path, top = sys.argv[1], sys.argv[2], int(sys.argv[3])
layers = ("loader", "language", "dialogs", "builtins", "winbase", "controls", "win32", "app")

def group(path):
    m = re.search(r"libtaluma_([a-z0-9]+)", path)
    if m:
        return m.group(1).split("_")[0]
    if "ostrel.dir" in path:
        return "app"
    if re.search(r"lib(stdc\+\+|gcc|gcc_eh|pthread)\.a", path):
        return "C++ runtime"
    if re.search(r"libz\.a", path):
        return "zlib"
    if re.search(r"(crt2|crtbegin|crtend|dllcrt2)\.o|lib(mingw32|mingwex|msvcrt|moldname)\.a", path):
        return "C runtime"
    return "imports"

def kind(section):
    if section.startswith((".pdata", ".xdata")):
        return "unwind"
    if section.startswith(".text"):
        return "code"
    if section.startswith((".CRT", ".tls", ".rsrc", ".reloc")):
        return "other"
    return "data"

sizes = collections.defaultdict(collections.Counter)
functions = collections.Counter()
inside, pending = False, None
def take(section, size, path):
    n = int(size, 16)
    if n == 0 or section.startswith((".bss", ".debug", ".comment", ".drectve", ".gnu", "COMMON")):
        return
    sizes[group(path)][kind(section)] += n
    if section.startswith(".text$") and "libtaluma_" in path:
        functions[(section[len(".text$"):], re.sub(r".*libtaluma_", "", path))] += n

for line in open(map_path, errors="replace"):
    if line.startswith("Linker script and memory map"):
        inside = True
        continue
    if not inside:
        continue
    parts = line.split()
    if pending and len(parts) >= 3 and parts[0].startswith("0x"):
        take(pending, parts[1], parts[2])
        pending = None
        continue
    pending = None
    if re.match(r"^ [.A-Za-z]", line):
        if len(parts) >= 4 and parts[1].startswith("0x") and parts[2].startswith("0x"):
            take(parts[0], parts[2], parts[3])
        elif len(parts) == 1:
            pending = parts[0]

file_size = os.path.getsize(exe)
def total(c):
    return c["code"] + c["data"] + c["unwind"]
counted = sum(total(c) for c in sizes.values())
print(f"ostrel.exe (release): {file_size:,} bytes ({file_size / 1024:.0f} KiB)")
print(f"{'':16} {'code':>9} {'data':>9} {'unwind':>9} {'total':>9}")
order = [g for g in layers if g in sizes] + [g for g in ("C++ runtime", "C runtime", "zlib", "imports") if g in sizes]
for g in order:
    c = sizes[g]
    print(f"{g:16} {c['code']:9,} {c['data']:9,} {c['unwind']:9,} {total(c):9,}")
print(f"{'headers, other':16} {'':>9} {'':>9} {'':>9} {file_size - counted:9,}")
print(f"largest runtime functions:")
for (name, where), n in functions.most_common(top):
    print(f"  {n:7,}  {where:40.40}  {name[:90]}")
PY
