#!/usr/bin/env python3
"""Writes a lossless WebP of one colour, for the loader's fixtures.

usage: solid_webp.py WIDTH HEIGHT RRGGBBAA OUT.webp

Every one of the five prefix codes holds a single symbol, so the pixels
take no bits at all and a 1024 x 1024 picture is a few dozen bytes.
"""
import struct
import sys


class BitWriter:
    """Least significant bit first, as the lossless format reads them."""

    def __init__(self):
        self.value = 0
        self.count = 0

    def put(self, bits, width):
        self.value |= (bits & ((1 << width) - 1)) << self.count
        self.count += width

    def bytes(self):
        return self.value.to_bytes((self.count + 7) // 8, "little")


def single_symbol_code(writer, symbol):
    writer.put(1, 1)  # simple code
    writer.put(0, 1)  # one symbol
    if symbol < 2:
        writer.put(0, 1)
        writer.put(symbol, 1)
    else:
        writer.put(1, 1)
        writer.put(symbol, 8)


def solid_webp(width, height, rgba):
    red, green, blue, alpha = rgba
    w = BitWriter()
    w.put(0x2F, 8)  # signature
    w.put(width - 1, 14)
    w.put(height - 1, 14)
    w.put(1 if alpha != 255 else 0, 1)
    w.put(0, 3)  # version
    w.put(0, 1)  # no transform
    w.put(0, 1)  # no colour cache
    w.put(0, 1)  # one prefix code group
    for symbol in (green, red, blue, alpha, 0):  # the distance code is never used
        single_symbol_code(w, symbol)
    payload = w.bytes()
    chunk = b"VP8L" + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    width, height = int(sys.argv[1]), int(sys.argv[2])
    if not (1 <= width <= 16384 and 1 <= height <= 16384):
        sys.exit("sides must be 1 to 16384")
    rgba = bytes.fromhex(sys.argv[3])
    if len(rgba) != 4:
        sys.exit("colour must be RRGGBBAA")
    with open(sys.argv[4], "wb") as out:
        out.write(solid_webp(width, height, rgba))


if __name__ == "__main__":
    main()
