#!/usr/bin/env python3
"""Writes the patch list inputs the fuzz replay runs
(tests/fixtures/malformed/patch_list/): list texts a patch server may send,
each led by one byte whose low bit says the list came from the file-list
address (archive names rewritten) rather than the legacy one.

Usage: make_patch_list_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/patch_list"

DIGEST = b"00112233445566778899aabbccddeeff"


def line(*fields: bytes) -> bytes:
    return b"::".join(fields) + b"\n"


SAMPLES = {
    # Paths that climb out, start at the root, or hide a NUL or a backslash.
    "dot_dot_paths": line(DIGEST, b"1", b"x/y/z/a.dat", b"../../etc/passwd")
    + line(DIGEST, b"1", b"x/y/z/../../../b.dat", b"root/f")
    + line(DIGEST, b"1", b"x/y/z/c.dat", b"root/..")
    + line(DIGEST, b"1", b"x/y/z/c.dat", b"ok/file"),
    "absolute_and_nul": line(DIGEST, b"1", b"/x/a.dat", b"root/a")
    + line(DIGEST, b"1", b"x/y/z/a.dat", b"/root/a")
    + line(DIGEST, b"1", b"x/y/z/a.dat", b"root\x00/../../a")
    + line(DIGEST, b"1", b"x\\y\\z\\a.dat", b"root\\a"),
    # Sizes past 32 bits, negative, signed or empty.
    "sizes": line(DIGEST, b"99999999999999999999", b"x/y/z/a.dat", b"a")
    + line(DIGEST, b"-1", b"x/y/z/a.dat", b"b")
    + line(DIGEST, b"+1", b"x/y/z/a.dat", b"c")
    + line(DIGEST, b"", b"x/y/z/a.dat", b"d")
    + line(DIGEST, b"1", b"x/y/z/a.dat", b"e", b"4294967296"),
    # Digests of the wrong length or with other characters.
    "digests": line(DIGEST[:-1], b"1", b"x/y/z/a.dat", b"a")
    + line(DIGEST + b"0", b"1", b"x/y/z/a.dat", b"b")
    + line(b"zz" + DIGEST[2:], b"1", b"x/y/z/a.dat", b"c"),
    # Field counts around four and five, separators alone, empty lines.
    "field_counts": b"\n::\n::::\n::::::\n" + line(DIGEST, b"1", b"x") + line(DIGEST, b"1", b"a", b"b", b"1", b"x"),
    # Lines at and around the length limit, and no final line feed.
    "long_lines": line(DIGEST, b"1", b"x/y/z/a.dat", b"p" * 2000)
    + line(DIGEST, b"1", b"x/y/z/a.dat", b"q" * 5000)
    + DIGEST + b"::1::x/y/z/a.dat::unterminated",
    # Archive paths of many parts, of exactly three, and empty parts.
    "archive_parts": line(DIGEST, b"1", b"/".join([b"p"] * 300), b"a")
    + line(DIGEST, b"1", b"x/y/z", b"b")
    + line(DIGEST, b"1", b"x//z/w", b"c")
    + line(DIGEST, b"1", b"", b"d"),
}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for index, (name, data) in enumerate(SAMPLES.items()):
        (OUT / name).write_bytes(bytes([index & 1]) + data)


if __name__ == "__main__":
    main()
