#!/usr/bin/env python3
"""Writes the malformed AVIF inputs replayed by the avif fuzz harness.

An AVIF file is a box tree: ftyp, then meta (hdlr, pitm, iloc, iinf, iprp
with its property boxes ispe, av1C and pixi and their association ipma),
then mdat with the AV1 data of the primary item. Every case below is that
tree with one part damaged, described in words, so a reader can see what each
file in tests/fixtures/malformed/avif/ holds. The AV1 data is filler: the
cases are about the container, and "payload_not_av1" reaches the codec.
Run from anywhere: python3 tools/mkavif.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "malformed", "avif")


def box(kind, payload, size=None):
    """One box; numbers are big-endian as the format has them."""
    if size is None:
        size = 8 + len(payload)
    return struct.pack(">I", size) + kind + payload


def full_box(kind, version, flags, payload, size=None):
    return box(kind, struct.pack(">I", (version << 24) | flags) + payload, size)


FTYP = box(b"ftyp", b"avif" + struct.pack(">I", 0) + b"avifmif1miaf")


def ispe(width=4, height=4):
    return full_box(b"ispe", 0, 0, struct.pack(">II", width, height))


# AV1 configuration: marker and version 1, main profile level 0, 8 bits 4:2:0.
AV1C = box(b"av1C", bytes([0x81, 0x00, 0x0C, 0x00]))
PIXI = full_box(b"pixi", 0, 0, bytes([3, 8, 8, 8]))


def ipma(indices):
    """Associates the properties at the given 1-based indices with item 1;
    av1C (index 2) is marked essential."""
    entries = bytes((0x80 | i) if i == 2 else i for i in indices)
    return full_box(b"ipma", 0, 0, struct.pack(">IHB", 1, 1, len(indices)) + entries)


def meta(offset, length, properties=None, associations=(1, 2, 3)):
    if properties is None:
        properties = ispe() + AV1C + PIXI
    hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I", 0) + b"pict" + bytes(12) + b"\0")
    pitm = full_box(b"pitm", 0, 0, struct.pack(">H", 1))
    # Offsets and lengths of 4 bytes, no base offset; one item of one extent.
    iloc = full_box(b"iloc", 0, 0, bytes([0x44, 0x00]) + struct.pack(">HHHHII", 1, 1, 0, 1, offset, length))
    infe = full_box(b"infe", 2, 0, struct.pack(">HH", 1, 0) + b"av01" + b"\0")
    iinf = full_box(b"iinf", 0, 0, struct.pack(">H", 1) + infe)
    iprp = box(b"iprp", box(b"ipco", properties) + ipma(associations))
    return full_box(b"meta", 0, 0, hdlr + pitm + iloc + iinf + iprp)


PAYLOAD = bytes(range(1, 33))


def avif(properties=None, associations=(1, 2, 3), offset_shift=0, length=None):
    """The whole file; iloc points at the mdat payload unless shifted."""
    if length is None:
        length = len(PAYLOAD)
    # The meta box has the same size whatever the numbers in it.
    head = FTYP + meta(0, 0, properties, associations)
    offset = len(head) + 8 + offset_shift
    return FTYP + meta(offset, length, properties, associations) + box(b"mdat", PAYLOAD)


GOOD = avif()

CASES = {
    # The file type box alone.
    "ftyp_only.avif": FTYP,
    # A file type box of another image family.
    "brand_not_avif.avif": box(b"ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic") + GOOD[len(FTYP):],
    # The meta box claims almost 2 GiB.
    "meta_size_huge.avif": FTYP + struct.pack(">I", 0x7FFFFFF0) + GOOD[len(FTYP) + 4:],
    # A box whose size is smaller than its own header.
    "box_size_four.avif": FTYP + struct.pack(">I", 4) + GOOD[len(FTYP) + 4:],
    # The file cut in the middle of the meta box.
    "cut_in_meta.avif": GOOD[: len(FTYP) + 60],
    # The item's data lies past the end of the file.
    "extent_past_end.avif": avif(offset_shift=4096),
    # The item's data length near 4 GiB.
    "extent_length_huge.avif": avif(length=0xFFFFFFF0),
    # Sides above the limit of 16384.
    "ispe_above_limit.avif": avif(properties=ispe(16385, 16385) + AV1C + PIXI),
    # Sides at the format's largest value.
    "ispe_largest.avif": avif(properties=ispe(0xFFFFFFFF, 0xFFFFFFFF) + AV1C + PIXI),
    # Zero sides.
    "ispe_zero.avif": avif(properties=ispe(0, 0) + AV1C + PIXI),
    # No pixel information property.
    "pixi_missing.avif": avif(properties=ispe() + AV1C, associations=(1, 2)),
    # An association with property 9 of 3.
    "property_index_out_of_range.avif": avif(associations=(1, 2, 9)),
    # A sound container, but the item's data is not AV1.
    "payload_not_av1.avif": GOOD,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, content in CASES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(content)
