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


def run(themed, shot):
    """Runs the gallery, takes the screenshot; answers the control places and the raw RGB pixels."""
    layout = os.path.join(work, "layout-themed.txt" if themed else "layout.txt")
    args = ["wine", exe, "--layout", layout, "--seconds", "8"] + (["--themed"] if themed else [])
    proc = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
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
    ppm = subprocess.run(["/usr/bin/convert", shot, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    parts = ppm.split(maxsplit=4)
    found = {}
    with open(layout) as f:
        for line in f:
            name, x, y, w, h = line.split()
            found[name] = tuple(map(int, (x, y, w, h)))
    return found, (int(parts[1]), int(parts[2]), parts[4])


shot = os.path.join(build, "controls_gallery.png")
themed_shot = os.path.join(build, "controls_gallery_themed.png")
places, (width, height, pixels) = run(False, shot)
themed_places, themed_image = run(True, themed_shot)

failures = []


def pixel(name, x, y, image=None, where=None):
    w, _, data = image or (width, height, pixels)
    ox, oy, _, _ = (where or places)[name]
    i = ((oy + y) * w + ox + x) * 3
    return tuple(data[i:i + 3])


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

# The colour grid, 4 x 4 in 100 x 100: cells of 25 in the 16 standard colours; the foreground (9)
# and background (15) cells carry their marks.
GRID = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
        (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
        (255, 0, 255), (0, 255, 255), (255, 255, 255)]
for i, colour in enumerate(GRID):
    expect("colorgrid", (i % 4) * 25 + 3, (i // 4) * 25 + 3, colour, f"cell {i}")


def cell_colours(i):
    return {pixel("colorgrid", (i % 4) * 25 + x, (i // 4) * 25 + y) for x in range(2, 23) for y in range(2, 23)}


if (255, 255, 255) not in cell_colours(9) or len(cell_colours(10)) != 1:
    failures.append("colorgrid: the foreground mark is not (only) on cell 9")

# A circle in a 60 x 50 shape: 50 across, centred; yellow inside, blue outline, nothing beside it.
YELLOW = (255, 255, 0)
expect("circle", 30, 25, YELLOW, "the circle's fill")
expect("circle", 5, 25, BLUE, "the circle's outline at its left edge")
if pixel("circle", 2, 25) in (YELLOW, BLUE) or pixel("circle", 1, 1) in (YELLOW, BLUE):
    failures.append("circle: drawn outside its centred square")

# Transparent text shows the form's colour around its letters.
form_colour = pixel("text", -3, 0)
_, _, tw, th = places["text"]
if pixel("text", tw - 1, 0) != form_colour:
    failures.append(f"text: background {pixel('text', tw - 1, 0)} is not the form's {form_colour}")

# Themed, the track bar paints the form behind its ticks but keeps its channel: a column away from
# the thumb crosses the channel's edges.
_, _, tw, th = themed_places["trackbar"]
column = [pixel("trackbar", tw * 3 // 4, y, themed_image, themed_places) for y in range(th)]
if sum(1 for p in column if p != column[0]) < 2:
    failures.append(f"trackbar (themed): no channel drawn, column {column}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"gallery screenshot checks passed ({shot}, {themed_shot})")
