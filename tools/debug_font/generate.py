#!/usr/bin/env python3
"""Writes src/fw/debug/DebugFontBitmap.cpp: the 8,192-byte 1-bit bitmap of the
debug text's font (256 x 256 texels, 256 rows of 32 bytes).

Texel x of bitmap row r is bit 8 - (x % 8) of byte 32 * r + x // 8 (bit 0
the least significant), so the first texel of every eight has no bit and
stays clear. Row 0 is uploaded first and becomes the texture's bottom row:
a row counted from the top of the image is bitmap row 255 - row.

Glyph cells are 8 x 8 texels, 32 to a row of the grid, which starts 80 rows
below the top: cell k spans columns 8 (k % 32) .. +7 and rows 80 + 8 (k // 32)
.. +7. A glyph is a 5 x 7 pattern in columns 2..6 and rows 1..7 of its cell,
so its cell's left column and top row stay clear; the block of cell 57 fills
columns 1..7 of all eight rows. CELLS below is the one cell map; the drawing
code's character table (src/fw/debug/DebugFont.cpp) must agree with it.

    python3 tools/debug_font/generate.py
"""
import pathlib

SIDE = 256
ROW_BYTES = SIDE // 8
CELL = 8
CELLS_PER_ROW = 32
GRID_TOP = 80
GLYPH_LEFT = 2
GLYPH_TOP = 1
BLOCK_CELL = 57
BYTES_PER_LINE = 16

# 5 x 7 glyphs, '#' lit. Designed for this project; "=" is the two bars that
# "&", "=" and "-" share.
GLYPHS = {
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "#": [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."],
    "*": [".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."],
    ",": [".....", ".....", ".....", ".....", "..##.", "..#..", ".#..."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "/": [".....", "....#", "...#.", "..#..", ".#...", "#....", "....."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    "=": [".....", ".....", "#####", ".....", "#####", ".....", "....."],
    ">": [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
}

CELLS = {str(d): 4 + d for d in range(10)}
CELLS.update({chr(ord("A") + i): 14 + i for i in range(26)})
CELLS.update({"/": 40, ",": 41, ".": 42, "*": 43, "=": 46, "#": 47, "?": 48, ":": 49, "!": 50,
              "<": 68, ">": 69})
# "-" has a cell of its own far down the grid, drawn with the same bars.
BARS_CELL_2 = 154


def set_texel(bitmap, x, top_row):
    position = 8 - (x % 8)
    if position > 7:
        raise ValueError(f"texel ({x}, {top_row}) lies in a column that has no bit")
    row = SIDE - 1 - top_row
    bitmap[ROW_BYTES * row + x // 8] |= 1 << position


def cell_origin(cell):
    return CELL * (cell % CELLS_PER_ROW), GRID_TOP + CELL * (cell // CELLS_PER_ROW)


def draw_glyph(bitmap, cell, rows):
    if len(rows) != 7 or any(len(row) != 5 for row in rows):
        raise ValueError(f"the glyph of cell {cell} is not 5 x 7")
    left, top = cell_origin(cell)
    for dy, row in enumerate(rows):
        for dx, mark in enumerate(row):
            if mark == "#":
                set_texel(bitmap, left + GLYPH_LEFT + dx, top + GLYPH_TOP + dy)


def build():
    bitmap = bytearray(SIDE * ROW_BYTES)
    for char, cell in CELLS.items():
        draw_glyph(bitmap, cell, GLYPHS[char])
    draw_glyph(bitmap, BARS_CELL_2, GLYPHS["="])
    left, top = cell_origin(BLOCK_CELL)
    for dy in range(CELL):
        for dx in range(1, CELL):
            set_texel(bitmap, left + dx, top + dy)
    return bytes(bitmap)


def main():
    if set(GLYPHS) != set(CELLS):
        raise ValueError("every mapped character needs a glyph, and every glyph a cell")
    bitmap = build()
    lines = [
        "// Generated by tools/debug_font/generate.py; do not edit.",
        "// 1-bit bitmap of the debug font: 256 rows of 32 bytes, row 0 the bottom.",
        '#include "dravel/fw/debug/DebugFont.h"',
        "",
        "namespace dravel::fw::debug {",
        "",
        "const std::uint8_t kDebugFontBitmap[kDebugFontBitmapBytes] = {",
    ]
    for start in range(0, len(bitmap), BYTES_PER_LINE):
        chunk = bitmap[start:start + BYTES_PER_LINE]
        lines.append("    " + " ".join(f"0x{value:02x}," for value in chunk))
    lines += ["};", "", "} // namespace dravel::fw::debug", ""]
    root = pathlib.Path(__file__).resolve().parents[2]
    (root / "src/fw/debug/DebugFontBitmap.cpp").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
