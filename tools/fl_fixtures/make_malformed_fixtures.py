#!/usr/bin/env python3
"""Writes the malformed inputs the fuzz replay feeds to the runtime's
harnesses: query texts decoded as URL variables
(tests/fixtures/malformed/fl_url_variables/: escapes cut short or not
hexadecimal, a decoded zero byte, pieces that are only separators, a long
text with no "=" and raw zero bytes), and response header lines that are
also read as URLs naming local files
(tests/fixtures/malformed/fl_http_header/: no ":", an empty name, only a
carriage return, zero bytes, a 100 KiB name, and names that try to climb
out of the data path).

Usage: make_malformed_fixtures.py
"""
from pathlib import Path

MALFORMED = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed"

SAMPLES = {
    "fl_url_variables": {
        "lone_percent": b"a=%",
        "percent_one_digit": b"a=%4",
        "percent_not_hex": b"%zz=%zz",
        "decoded_zero_byte": b"a=%00b",
        "separators_only": b"&&&",
        "one_mebibyte_without_equals": b"a" * (1 << 20),
        "raw_zero_bytes": b"a\x00=1&\x00b=\x00&c=3\x00",
    },
    "fl_http_header": {
        "no_colon": b"HTTP/1.1 200 OK\r\n",
        "empty_name": b": value\r\n",
        "only_cr": b"\r",
        "zero_bytes": b"Na\x00me: va\x00lue\x00\r\n\x00",
        "long_name": b"n" * (100 * 1024) + b": v\r\n",
        "host_then_parent": b"file://h/../../x",
        "escaped_parent": b"/a/%2e%2e/b",
    },
}


def main() -> None:
    for folder, samples in SAMPLES.items():
        out = MALFORMED / folder
        out.mkdir(parents=True, exist_ok=True)
        for name, data in samples.items():
            (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
