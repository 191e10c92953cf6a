#!/usr/bin/env python3
"""Writes the malformed PNG and WebP inputs replayed by the png and webp fuzz
harnesses.

Each case below is described in words and built from chunk fields, so a
reader can see what every file in tests/fixtures/malformed/png/ and
tests/fixtures/malformed/webp/ holds.
Run from anywhere: python3 tools/mkimages.py
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "malformed")

# --- PNG --------------------------------------------------------------------------

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data, crc=None):
    """One PNG chunk; numbers are big-endian as the format has them."""
    body = kind + data
    if crc is None:
        crc = zlib.crc32(body) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)


def ihdr(width=1, height=1, depth=8, colour=6, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def idat(rows, row_bytes):
    """Zero-filled rows, each behind a filter byte of 0, deflated."""
    return chunk(b"IDAT", zlib.compress(bytes(rows * (row_bytes + 1))))


IEND = chunk(b"IEND", b"")

PNG_CASES = {
    # The signature alone.
    "signature_only.png": SIGNATURE,
    # A 1 x 1 RGBA image whose pixel data stops half-way.
    "idat_cut_short.png": SIGNATURE + ihdr() + idat(1, 4)[:12],
    # Width 70000: above the header limit, with one row behind it.
    "width_70000.png": SIGNATURE + ihdr(width=70000, colour=0) + idat(1, 70000) + IEND,
    # 16385 x 16385 grey: within the header limit, above the side limit.
    "sides_above_limit.png": SIGNATURE + ihdr(width=16385, height=16385, colour=0) + idat(1, 16385) + IEND,
    # Colour type 5 does not exist.
    "colour_type_5.png": SIGNATURE + ihdr(colour=5) + idat(1, 4) + IEND,
    # A palette image without a palette.
    "palette_missing.png": SIGNATURE + ihdr(colour=3) + idat(1, 1) + IEND,
    # The header chunk's CRC is wrong.
    "header_crc_wrong.png": SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0), crc=0) + idat(1, 4) + IEND,
    # A critical vpAg-named chunk of exactly 8 bytes: left to libpng, which refuses it.
    "vpag_eight_bytes.png": SIGNATURE + ihdr() + chunk(b"VPAG", bytes(8)) + idat(1, 4) + IEND,
    # A chunk length near 4 GiB.
    "chunk_length_huge.png": SIGNATURE + ihdr() + struct.pack(">I", 0x7FFFFFF0) + b"tEXt" + b"k\0v",
    # Interlaced 3 x 3 RGBA with too few bytes for all passes.
    "interlaced_short.png": SIGNATURE + ihdr(width=3, height=3, interlace=1) + idat(2, 12) + IEND,
    # 16384 x 16384 RGBA with one row of data: within the side limit, above the
    # pixel budget.
    "pixels_above_budget.png": SIGNATURE + ihdr(width=16384, height=16384) + idat(1, 16384 * 4) + IEND,
    # 8192 x 4096 RGBA, at the pixel budget, with one row of data: too few
    # deflate bytes for the image, refused before the pixels are allocated.
    "idat_short_for_sides.png": SIGNATURE + ihdr(width=8192, height=4096) + idat(1, 8192 * 4) + IEND,
    # A valid 2 x 2 RGBA image with a 9-byte vpAg chunk: decodes.
    "vpag_nine_bytes.png": SIGNATURE + ihdr(width=2, height=2) + chunk(b"vpAg", bytes(9)) + idat(2, 8) + IEND,
}

# --- WebP -------------------------------------------------------------------------


def riff(payload, size=None):
    """RIFF container; numbers are little-endian as the format has them."""
    if size is None:
        size = 4 + len(payload)
    return b"RIFF" + struct.pack("<I", size) + b"WEBP" + payload


def webp_chunk(kind, data):
    padding = b"\0" if len(data) % 2 else b""
    return kind + struct.pack("<I", len(data)) + data + padding


def vp8l_header(width, height, alpha=1):
    """Lossless signature byte, then 14 bits width - 1, 14 bits height - 1,
    the alpha bit and a 3-bit version of 0, least significant bit first."""
    bits = (width - 1) | ((height - 1) << 14) | (alpha << 28)
    return b"\x2f" + struct.pack("<I", bits)


def uniform_vp8l(width, height):
    """A lossless bitstream whose every pixel is opaque black and costs no
    bits: no transform, no colour cache, no meta codes, then five simple
    Huffman codes of one symbol each (green 0, red 0, blue 0, alpha 255,
    distance 0). Bits are packed least significant first."""
    fields = [(width - 1, 14), (height - 1, 14), (1, 1), (0, 3), (0, 1), (0, 1), (0, 1)]
    for symbol in (0, 0, 0, 255, 0):
        wide = symbol > 1
        fields += [(1, 1), (0, 1), (int(wide), 1), (symbol, 8 if wide else 1)]
    value, count = 0, 0
    for field, bits in fields:
        value |= field << count
        count += bits
    return b"\x2f" + value.to_bytes((count + 7) // 8, "little")


def vp8x(flags, width, height):
    """Extended header: flags byte, 3 reserved bytes, 24-bit canvas sides - 1."""
    return webp_chunk(b"VP8X", bytes([flags, 0, 0, 0]) + (width - 1).to_bytes(3, "little")
                      + (height - 1).to_bytes(3, "little"))


WEBP_CASES = {
    # The container header alone.
    "riff_only.webp": riff(b""),
    # The RIFF size claims far more than the file holds.
    "riff_size_too_big.webp": riff(webp_chunk(b"VP8L", vp8l_header(4, 4)), size=0x7FFFFFF0),
    # A lossless header for 16384 x 16384 with no image data.
    "vp8l_sides_at_limit_no_data.webp": riff(webp_chunk(b"VP8L", vp8l_header(16384, 16384))),
    # A complete lossless image of 16384 x 16384 pixels in 30 bytes, above the
    # pixel budget, refused from the header.
    "vp8l_pixels_above_budget.webp": riff(webp_chunk(b"VP8L", uniform_vp8l(16384, 16384))),
    # A lossless header with a bad version and a few data bytes.
    "vp8l_bad_version.webp": riff(webp_chunk(b"VP8L", b"\x2f" + struct.pack("<I", 0xE0000000) + bytes(8))),
    # A lossy chunk without the key-frame start code.
    "vp8_bad_start_code.webp": riff(webp_chunk(b"VP8 ", bytes(10) + bytes(20))),
    # Extended header with the old fragments bit and no frame.
    "vp8x_fragments_bit.webp": riff(vp8x(0x01, 4, 4)),
    # Extended header announcing an animation whose frame is garbage.
    "vp8x_animation_garbage.webp": riff(vp8x(0x02, 4, 4) + webp_chunk(b"ANIM", bytes(6))
                                        + webp_chunk(b"ANMF", bytes(16) + b"\xff" * 8)),
    # Canvas 2 x 2 but the frame's lossless header says 8 x 8.
    "canvas_smaller_than_frame.webp": riff(vp8x(0x10, 2, 2) + webp_chunk(b"VP8L", vp8l_header(8, 8) + bytes(16))),
}


def write(folder, cases):
    out = os.path.join(ROOT, folder)
    os.makedirs(out, exist_ok=True)
    for name, content in cases.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    write("png", PNG_CASES)
    write("webp", WEBP_CASES)
