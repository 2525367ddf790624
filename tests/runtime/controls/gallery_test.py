#!/usr/bin/env python3
"""Screenshot of the control gallery under Xvfb, checked region by region.

usage: gallery_test.py BUILD_DIR GALLERY_EXE
The gallery writes where its controls are on the screen; the screenshot (kept as
BUILD_DIR/controls_gallery.png for a person to look at) must show what each control promises."""
import os
import subprocess
import sys
import tempfile
import time

build, exe = sys.argv[1], sys.argv[2]
env = dict(os.environ)
env.setdefault("WINEPREFIX", os.path.join(build, "wineprefix"))
env.setdefault("WINEDEBUG", "-all")

work = tempfile.mkdtemp(prefix="gallery")
layout = os.path.join(work, "layout.txt")
shot = os.path.join(build, "controls_gallery.png")
proc = subprocess.Popen(["wine", exe, "--layout", layout, "--seconds", "8"], env=env,
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    for _ in range(200):
        if os.path.exists(layout) and os.path.getsize(layout) > 0:
            break
        time.sleep(0.1)
    else:
        sys.exit("the gallery did not write its layout")
    time.sleep(0.8)
    subprocess.run(["import", "-window", "root", shot], check=True, env=env)
finally:
    proc.wait(timeout=30)

# The screenshot as raw RGB, without any imaging library.
ppm = subprocess.run(["/usr/bin/convert", shot, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
parts = ppm.split(maxsplit=4)
width, height, pixels = int(parts[1]), int(parts[2]), parts[4]

places = {}
with open(layout) as f:
    for line in f:
        name, x, y, w, h = line.split()
        places[name] = tuple(map(int, (x, y, w, h)))

failures = []


def pixel(name, x, y):
    ox, oy, _, _ = places[name]
    i = ((oy + y) * width + ox + x) * 3
    return tuple(pixels[i:i + 3])


def expect(name, x, y, colour, why):
    got = pixel(name, x, y)
    if got != colour:
        failures.append(f"{name} ({x},{y}): {why}: expected {colour}, got {got}")


RED, BLUE, MAGENTA, LIME = (255, 0, 0), (0, 0, 255), (255, 0, 255), (0, 255, 0)
DARK_LIME, BLACK = (0, 127, 0), (0, 0, 0)

# A pie at 25 %: the quarter from 9 to 12 o'clock of the face is used (blue), the rest is base.
_, _, w, h = places["pie25"]
cx, cy, a, c = (w - 1) // 2 + 1, (h - 12) // 2 + 1, (w - 1) // 2, (h - 12) // 2
for name, dx, dy, colour, why in [
        ("pie25", -a // 2, -c // 2, BLUE, "top-left quarter used"),
        ("pie25", a // 2, -c // 2, MAGENTA, "top-right quarter base"),
        ("pie25", a // 2, c // 2, MAGENTA, "bottom-right quarter base"),
        ("pie25", -a // 2, c // 2, MAGENTA, "bottom-left quarter base"),
        ("pie75", -a // 2, c // 2, MAGENTA, "the last quarter of a 75 % pie is base"),
        ("pie75", a // 2, c // 2, BLUE, "the third quarter of a 75 % pie is used")]:
    expect(name, cx + dx, cy + dy, colour, why)


# An indicator of height 30 has 9 rows of two lines; at 100 all are lit, at 0 only the last.
def rows(name, x):
    _, _, _, h = places[name]
    column = [pixel(name, x, y) for y in range(h)]
    lit = [y for y, p in enumerate(column) if p == LIME]
    dark = [y for y, p in enumerate(column) if p == DARK_LIME]
    return lit, dark


lit, dark = rows("indicator100", 8)
if lit != [y for i in range(9) for y in (3 * i + 2, 3 * i + 3)] or dark:
    failures.append(f"indicator100: lit lines {lit}, dark {dark}")
lit, dark = rows("indicator0", 8)
if lit != [26, 27] or len(dark) != 16:
    failures.append(f"indicator0: lit lines {lit}, dark {dark}")

# A gradient from red to blue, left to right: first column red, last column blue.
_, _, w, h = places["gradient"]
for y in (0, h // 2, h - 1):
    expect("gradient", 0, y, RED, "first column is the start colour")
    expect("gradient", w - 1, y, BLUE, "last column is the end colour")

# Bit buttons: the 16 x 16 glyph's red middle square (its pixels 4..11) is centred in a 40 x 40
# button without caption, and 2 pixels from the top above a caption.
for name, gx, gy in [("glyphonly", 12, 12), ("caption", 22, 2)]:
    expect(name, gx + 4, gy + 4, RED, "glyph square's first pixel")
    expect(name, gx + 11, gy + 11, RED, "glyph square's last pixel")
    if pixel(name, gx + 3, gy + 3) == RED or pixel(name, gx + 12, gy + 12) == RED:
        failures.append(f"{name}: the glyph is not where it belongs")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"gallery screenshot checks passed ({shot})")
