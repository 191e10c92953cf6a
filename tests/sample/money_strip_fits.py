#!/usr/bin/env python3
"""The shrine's money pictures fit the places the money strip puts them.

usage: money_strip_fits.py IMAGES_TXT

The strip stands near the bottom of the 800 x 600 virtual screen; the
pictures are drawn in pixels of the 1920 x 1080 screen, where a virtual
unit is 2.4 pixels across and 1.8 down. A picture taller than the room
below its top is cut by the window's bottom edge; a digit wider than the
step between digits runs into the next one.
"""
import sys

SCREEN_W, SCREEN_H = 1920, 1080
PER_X, PER_Y = SCREEN_W / 800, SCREEN_H / 600

# picture, (left, top) of its place in virtual units, step to the next
# copy across (0: one copy), copies (PocketMoney.cpp)
PLACES = [
    ("jj_money", (10, 567), 0, 1),
    ("jj_number", (110, 569), 28, 8),
    ("jj_yen", (115 + 28 * 8, 571), 0, 1),
]


def sizes(path):
    found = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            words = line.split()
            if len(words) < 4 or words[0].startswith("#"):
                continue
            name = words[1].rsplit(".", 1)[0]
            width, height = (int(side) for side in words[3].split("x"))
            found[name] = (width, height)
    return found


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    found = sizes(argv[1])
    failures = 0
    for name, (left, top), step, copies in PLACES:
        if name not in found:
            print(f"{name}: not in {argv[1]}")
            failures += 1
            continue
        width, height = found[name]
        room = SCREEN_H - top * PER_Y
        if height > room:
            print(f"{name}: {height} px high, {room:.1f} px below its top at {top}")
            failures += 1
        if copies > 1 and width > step * PER_X:
            print(f"{name}: {width} px wide, {step * PER_X:.1f} px between copies")
            failures += 1
        right = (left + step * (copies - 1)) * PER_X + width
        if right > SCREEN_W:
            print(f"{name}: ends at x {right:.1f}, past the screen's {SCREEN_W}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
