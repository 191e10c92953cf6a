#!/usr/bin/env python3
"""Writes the slot-list samples of the save manager's fuzz harness
(tests/fixtures/malformed/saveload_list/), one case a file.

A record is the title, text and route fields (128 bytes each, NUL-padded,
or as many bytes as given when a case fills a field whole), the save time as
a big-endian signed 64-bit number, and a byte picking the context (an index
into the harness's list: 0 -> slot 0, 3 -> slot 50, 6 -> 101, 7 -> 102,
8 -> 150)."""
import os
import struct

FIELD = 128
TITLE = b"tl_prologue_day1_000000000000"  # 29 bytes
TEXT = b"tx_prologue_day1_00000000000"  # 28 bytes
PICTURE = b"05day_1route_02_0012"


def field(data):
    assert len(data) <= FIELD
    return data + b"\0" * (FIELD - len(data))


def record(title=TITLE + PICTURE, text=TEXT + b"scene", route=b"2", time=1700000000, context=0):
    return field(title) + field(text) + field(route) + struct.pack(">q", time) + bytes([context])


CASES = {
    "well_formed.bin": record(),
    "title_48_bytes.bin": record(title=(TITLE + PICTURE)[:48]),
    "text_10_bytes.bin": record(text=b"tx_short__"),
    "text_empty.bin": record(text=b""),
    "route_7.bin": record(route=b"7"),
    "route_empty.bin": record(route=b""),
    "route_minus_1.bin": record(route=b"-1"),
    "route_20_digits.bin": record(route=b"9" * 20),
    "time_zero.bin": record(time=0),
    "time_without_calendar.bin": record(time=0x7FFFFFFFFFFFFFFF),
    "time_negative.bin": record(time=-0x7FFFFFFFFFFFFFFF),
    "fields_without_nul.bin": record(title=b"x" * FIELD, text=b"y" * FIELD, route=b"3" * FIELD),
    "picture_with_slash.bin": record(title=TITLE + b"../../../etc/passwd"),
    "picture_with_backslash.bin": record(title=TITLE + b"05day\\route_02_0012"),
    "picture_with_control_byte.bin": record(title=TITLE + b"05day_1route_02\x1b0012"),
    # Found by the fuzzer: the name plus ".webp" holds "..".
    "picture_ending_with_dot.bin": record(title=TITLE + b"05day_1route_02_0012."),
    "picture_with_nul_inside.bin": record(title=TITLE + b"05day_1route\x0002_0012/../x"),
    "extra_slots_tie.bin": record(context=6, time=5) + record(context=7, time=5) + record(context=0, time=5),
    "skipped_contexts.bin": record(context=5) + record(context=8),
    "same_slot_twice.bin": record(time=7) + record(time=9, title=TITLE + b"09day_2route_01_0004"),
    "cut_record.bin": record()[:200],
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "tests", "fixtures", "malformed", "saveload_list")
    os.makedirs(out, exist_ok=True)
    for name, data in CASES.items():
        with open(os.path.join(out, name), "wb") as sample:
            sample.write(data)


if __name__ == "__main__":
    main()
