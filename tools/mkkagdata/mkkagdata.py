#!/usr/bin/env python3
"""Writes a KAG data folder for the player's tools and tests from text sources.

usage: mkkagdata.py [--mkfileinfo PATH] [--mkfcd PATH] SRC OUT

SRC is a folder of text sources (tests/fixtures/kag/<case>/):
  *.ks, *.fcf, *.json  scripts, flow charts and configuration files, copied
                       to the loader's resource root; flow charts also to
                       OUT/data/root/data/kag/, where the loader finds the
                       ones the flow tracker requests
  images.txt           optional; one picture a line, "NAME WIDTH HEIGHT
                       RRGGBBAA [ramp-x]": a one-colour WebP NAME.webp, packed
                       with mkfileinfo into the pack "img" under OUT/data/pack/.
                       With "ramp-x" the picture is a horizontal grey ramp
                       instead (a rule image): black at the left edge to the
                       colour, an opaque grey, at the right edge; at least 256
                       pixels wide.
  fonts.txt            optional; one font a line, "NAME SYSTEM_FONT": the
                       installed font file copied to gui/font/NAME. Every
                       "file" that KAGTextConfig.json names, and
                       "zym_ori.ttf" (the special glyphs), must be listed.
  sounds.txt           optional; one sound a line, "NAME [MKFCD OPTIONS]": a
                       generated tone written by mkfcd to sound/NAME.fcd
                       under the resource root, where the loader finds loose
                       sounds (e.g. "bgm01 --tone 1000 --seconds 2 --loop").
Lines starting with '#' and blank lines are skipped.

Every case also gets the text cursor sheets LineBreak_a.png (15 x 2 cells)
and PageBreak_a.png (27 x 4 cells), each cell showing its frame number.

OUT becomes the engine's data directory: the resource root is
OUT/data/root/data/tolvan/release/root/resident/.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

RESOURCE_ROOT = os.path.join("data", "root", "data", "tolvan", "release", "root", "resident")
PACK_FOLDER = os.path.join("data", "pack")
# The loader reads packs of fixed names only; pictures belong in "img".
PACK_NAME = "img"
COPIED_EXTENSIONS = (".ks", ".fcf", ".json")
FLOW_EXTENSION = ".fcf"
LOOSE_SCRIPT_FOLDER = os.path.join("data", "root", "data", "kag")
SPECIAL_GLYPH_FONT = "zym_ori.ttf"
TEXT_CONFIG = "KAGTextConfig.json"
FONT_BLOCKS = ("main_font", "brummel_font", "interlude_font")

# name, columns, rows of the text cursor sheets.
CURSOR_SHEETS = (("LineBreak_a", 15, 2), ("PageBreak_a", 27, 4))
CELL_SIDE = 32
# Digits 0-9 as 3 x 5 pixel glyphs, one row a string.
DIGITS = (
    ("###", "#.#", "#.#", "#.#", "###"), (".#.", "##.", ".#.", ".#.", "###"),
    ("###", "..#", "###", "#..", "###"), ("###", "..#", "###", "..#", "###"),
    ("#.#", "#.#", "###", "..#", "..#"), ("###", "#..", "###", "..#", "###"),
    ("###", "#..", "###", "#.#", "###"), ("###", "..#", ".#.", ".#.", ".#."),
    ("###", "#.#", "###", "#.#", "###"), ("###", "#.#", "###", "..#", "###"),
)
DIGIT_SCALE = 2


class FixtureError(Exception):
    pass


def list_lines(path):
    """The non-blank, non-comment lines of a list file, split at blanks."""
    rows = []
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            text = line.strip()
            if text and not text.startswith("#"):
                rows.append((number, text.split()))
    return rows


def plain_name(name, where):
    """Names from the lists become file names in OUT: no folders, no escapes."""
    if not name or "/" in name or "\\" in name or "\0" in name or name in (".", ".."):
        raise FixtureError(f"{where}: '{name}' is not a plain file name")
    return name


# --- pictures -------------------------------------------------------------------

def png_bytes(width, height, rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def cursor_sheet(columns, rows):
    """A sheet of numbered cells, row by row: a grey frame on dark blue, the
    frame number in white."""
    width, height = columns * CELL_SIDE, rows * CELL_SIDE
    pixels = [[32, 32, 96, 255] * width for _ in range(height)]

    def put(x, y, value):
        pixels[y][x * 4:x * 4 + 4] = value

    for frame in range(columns * rows):
        left, top = (frame % columns) * CELL_SIDE, (frame // columns) * CELL_SIDE
        for i in range(CELL_SIDE):
            for x, y in ((left + i, top), (left + i, top + CELL_SIDE - 1), (left, top + i), (left + CELL_SIDE - 1, top + i)):
                put(x, y, (128, 128, 128, 255))
        digits = str(frame)
        pen = left + (CELL_SIDE - len(digits) * 4 * DIGIT_SCALE + DIGIT_SCALE) // 2
        base = top + (CELL_SIDE - 5 * DIGIT_SCALE) // 2
        for digit in digits:
            for gy, glyph_row in enumerate(DIGITS[int(digit)]):
                for gx, bit in enumerate(glyph_row):
                    if bit == "#":
                        for dy in range(DIGIT_SCALE):
                            for dx in range(DIGIT_SCALE):
                                put(pen + gx * DIGIT_SCALE + dx, base + gy * DIGIT_SCALE + dy, (255, 255, 255, 255))
            pen += 4 * DIGIT_SCALE
    return png_bytes(width, height, pixels)


def ramp_webp(width, height, grey):
    """A lossless WebP of a horizontal grey ramp, 0 at x = 0 to `grey` at the
    right edge. Each pixel is predicted from its left neighbour (the first
    column from the one above) and green is subtracted from red and blue, so
    what remains is a green step of 0 or 1 a pixel: one bit each."""
    bits = []

    def put(value, width_bits):
        bits.append("".join("1" if value >> i & 1 else "0" for i in range(width_bits)))

    def single_symbol(symbol):
        put(1, 1)  # simple code
        put(0, 1)  # one symbol
        put(1, 1)  # eight bits
        put(symbol, 8)

    put(0x2F, 8)  # signature
    put(width - 1, 14)
    put(height - 1, 14)
    put(0, 1)  # no alpha
    put(0, 3)  # version
    put(1, 1)  # a transform: the predictor, mode 1 (left) in every block
    put(0, 2)
    block_bits = 9  # 512-pixel blocks
    put(block_bits - 2, 3)
    put(0, 1)  # the block image: no colour cache
    for symbol in (1, 0, 0, 0, 0):  # green = mode 1; red, blue, alpha, distance 0
        single_symbol(symbol)
    put(1, 1)  # a transform: subtract green
    put(2, 2)
    put(0, 1)  # no more transforms
    put(0, 1)  # no colour cache
    put(0, 1)  # one prefix code group
    put(1, 1)  # green: a simple code of the two symbols 0 and 1
    put(1, 1)
    put(0, 1)
    put(0, 1)
    put(1, 8)
    for _ in range(4):  # red, blue, alpha, distance
        single_symbol(0)
    values = [round(x * grey / (width - 1)) for x in range(width)]
    row = "0" + "".join("1" if values[x] != values[x - 1] else "0" for x in range(1, width))
    bits.append(row * height)
    stream = "".join(bits)
    stream += "0" * (-len(stream) % 8)
    payload = int(stream[::-1], 2).to_bytes(len(stream) // 8, "little")
    chunk = b"VP8L" + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def solid_webp_writer():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "mkfileinfo"))
    sys.dont_write_bytecode = True  # no cache files in the source tree
    from solid_webp import solid_webp  # the loader fixtures' writer
    return solid_webp


def write_pictures(images_list, out, mkfileinfo):
    rows = list_lines(images_list)
    if not rows:
        return
    if not mkfileinfo:
        raise FixtureError("images.txt needs --mkfileinfo")
    solid_webp = solid_webp_writer()
    with tempfile.TemporaryDirectory() as staging:
        for number, cells in rows:
            where = f"images.txt:{number}"
            if len(cells) not in (4, 5) or (len(cells) == 5 and cells[4] != "ramp-x"):
                raise FixtureError(f"{where}: expected NAME WIDTH HEIGHT RRGGBBAA [ramp-x]")
            name = plain_name(cells[0], where)
            try:
                width, height = int(cells[1]), int(cells[2])
                rgba = bytes.fromhex(cells[3])
            except ValueError:
                raise FixtureError(f"{where}: bad size or colour") from None
            if not (1 <= width <= 16384 and 1 <= height <= 16384) or len(rgba) != 4:
                raise FixtureError(f"{where}: sides 1..16384 and a colour RRGGBBAA")
            if len(cells) == 5:
                if width < 256 or rgba[0] != rgba[1] or rgba[1] != rgba[2] or rgba[3] != 255:
                    raise FixtureError(f"{where}: a ramp is at least 256 wide and ends at an opaque grey")
                data = ramp_webp(width, height, rgba[0])
            else:
                data = solid_webp(width, height, rgba)
            with open(os.path.join(staging, name + ".webp"), "wb") as picture:
                picture.write(data)
        pack = os.path.join(out, PACK_FOLDER)
        os.makedirs(pack, exist_ok=True)
        result = subprocess.run([mkfileinfo, staging, pack, PACK_NAME], stdout=subprocess.DEVNULL)
        if result.returncode != 0:
            raise FixtureError(f"mkfileinfo exited {result.returncode}")


# --- sounds --------------------------------------------------------------------

SOUND_FOLDER = "sound"
SOUND_EXTENSION = ".fcd"


def write_sounds(sounds_list, root, mkfcd):
    rows = list_lines(sounds_list)
    if not rows:
        return
    if not mkfcd:
        raise FixtureError("sounds.txt needs --mkfcd")
    folder = os.path.join(root, SOUND_FOLDER)
    os.makedirs(folder, exist_ok=True)
    for number, cells in rows:
        where = f"sounds.txt:{number}"
        name = plain_name(cells[0], where)
        target = os.path.join(folder, name + SOUND_EXTENSION)
        # mkfcd checks the options and refuses a second output.
        result = subprocess.run([mkfcd, target] + cells[1:], stdout=subprocess.DEVNULL)
        if result.returncode != 0:
            raise FixtureError(f"{where}: mkfcd exited {result.returncode}")


# --- fonts ---------------------------------------------------------------------

def configured_fonts(config_path):
    """Every font file name that the text configuration gives."""
    with open(config_path, encoding="utf-8") as handle:
        config = json.load(handle)
    names = set()
    for language in config.values() if isinstance(config, dict) else ():
        if not isinstance(language, dict):
            continue
        for block in FONT_BLOCKS:
            font = language.get(block)
            if isinstance(font, dict) and isinstance(font.get("file"), str) and font["file"]:
                names.add(font["file"])
    return names


def write_fonts(src, root):
    fonts_list = os.path.join(src, "fonts.txt")
    config = os.path.join(src, TEXT_CONFIG)
    listed = {}
    if os.path.exists(fonts_list):
        for number, cells in list_lines(fonts_list):
            where = f"fonts.txt:{number}"
            if len(cells) != 2:
                raise FixtureError(f"{where}: expected NAME SYSTEM_FONT")
            listed[plain_name(cells[0], where)] = cells[1]
    if os.path.exists(config):
        missing = sorted((configured_fonts(config) | {SPECIAL_GLYPH_FONT}) - listed.keys())
        if missing:
            raise FixtureError(f"fonts.txt lacks {', '.join(missing)} ({TEXT_CONFIG} and the special glyphs)")
    if not listed:
        return
    folder = os.path.join(root, "gui", "font")
    os.makedirs(folder, exist_ok=True)
    for name, system_font in sorted(listed.items()):
        if not os.path.isfile(system_font):
            raise FixtureError(f"{system_font} is not installed (fonts-dejavu-core, fonts-noto-cjk)")
        shutil.copyfile(system_font, os.path.join(folder, name))


# --- the folder ----------------------------------------------------------------

def write_data_folder(src, out, mkfileinfo, mkfcd=None):
    if not os.path.isdir(src):
        raise FixtureError(f"{src} is not a folder")
    root = os.path.join(out, RESOURCE_ROOT)
    os.makedirs(root, exist_ok=True)
    for name in sorted(os.listdir(src)):
        if name.endswith(COPIED_EXTENSIONS) and os.path.isfile(os.path.join(src, name)):
            shutil.copyfile(os.path.join(src, name), os.path.join(root, name))
            if name.endswith(FLOW_EXTENSION):
                loose = os.path.join(out, LOOSE_SCRIPT_FOLDER)
                os.makedirs(loose, exist_ok=True)
                shutil.copyfile(os.path.join(src, name), os.path.join(loose, name))
    for name, columns, rows in CURSOR_SHEETS:
        with open(os.path.join(root, name + ".png"), "wb") as sheet:
            sheet.write(cursor_sheet(columns, rows))
    write_fonts(src, root)
    images = os.path.join(src, "images.txt")
    if os.path.exists(images):
        write_pictures(images, out, mkfileinfo)
    sounds = os.path.join(src, "sounds.txt")
    if os.path.exists(sounds):
        write_sounds(sounds, root, mkfcd)


def main(argv):
    args = argv[1:]
    tools = {"--mkfileinfo": None, "--mkfcd": None}
    while len(args) >= 2 and args[0] in tools:
        tools[args[0]], args = args[1], args[2:]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        write_data_folder(args[0], args[1], tools["--mkfileinfo"], tools["--mkfcd"])
    except (FixtureError, OSError, json.JSONDecodeError, UnicodeDecodeError) as error:
        sys.stderr.write(f"mkkagdata: {error}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
