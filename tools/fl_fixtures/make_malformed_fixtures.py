#!/usr/bin/env python3
"""Writes the query texts the fuzz replay decodes as the runtime's URL
variables (tests/fixtures/malformed/fl_url_variables/): escapes cut short or
not hexadecimal, a decoded zero byte, pieces that are only separators, a long
text with no "=" and raw zero bytes.

Usage: make_malformed_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/fl_url_variables"

SAMPLES = {
    "lone_percent": b"a=%",
    "percent_one_digit": b"a=%4",
    "percent_not_hex": b"%zz=%zz",
    "decoded_zero_byte": b"a=%00b",
    "separators_only": b"&&&",
    "one_mebibyte_without_equals": b"a" * (1 << 20),
    "raw_zero_bytes": b"a\x00=1&\x00b=\x00&c=3\x00",
}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SAMPLES.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
