#!/usr/bin/env python3
"""Writes the malformed TGA inputs replayed by the tga fuzz harness.

Each case below is described in words and built from header fields, so a
reader can see what every file in tests/fixtures/malformed/tga/ holds.
Run from anywhere: python3 tools/mktga.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "malformed", "tga")


def header(id_length=0, colour_map_type=0, image_type=2, map_length=0, map_bits=0,
           width=1, height=1, bits=24, descriptor=0):
    """The 18-byte TGA header; numbers are little-endian as the format has them."""
    return struct.pack("<BBBHHBHHHHBB", id_length, colour_map_type, image_type, 0, map_length,
                       map_bits, 0, 0, width, height, bits, descriptor)


CASES = {
    # Shorter than the fixed header.
    "header_cut_short.tga": header()[:11],
    # Says 64 x 64 at 32 bits but carries one pixel.
    "pixels_cut_short.tga": header(width=64, height=64, bits=32) + bytes(4),
    # Largest 16-bit sides: far above the side limit, with no pixels at all.
    "sides_above_limit.tga": header(width=0xFFFF, height=0xFFFF, bits=32),
    # Side limit exactly, but the pixels are missing.
    "limit_sides_no_pixels.tga": header(width=16384, height=16384, bits=24) + bytes(3),
    # The image id claims 255 bytes; only 4 follow.
    "image_id_past_end.tga": header(id_length=255) + b"abcd",
    # A colour map of 65535 entries of 32 bits before a 1 x 1 image.
    "colour_map_past_end.tga": header(colour_map_type=1, map_length=0xFFFF, map_bits=32) + bytes(3),
    # Run-length encoded true colour: not decoded as raw pixels.
    "run_length_encoded.tga": header(image_type=10) + bytes([0x80, 1, 2, 3]),
    # 16 bits per pixel: not a supported depth.
    "sixteen_bit.tga": header(bits=16) + bytes(2),
    # Zero width with pixel data behind it.
    "zero_width.tga": header(width=0, height=4) + bytes(12),
    # All origin and alpha bits set on a valid 2 x 2 image: decodes.
    "origin_bits_all_set.tga": header(width=2, height=2, bits=32, descriptor=0x3F) + bytes(range(16)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in CASES.items():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(data)
    print(f"{len(CASES)} files written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
