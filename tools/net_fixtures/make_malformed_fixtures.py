#!/usr/bin/env python3
"""Writes the response-header inputs the fuzz replay runs
(tests/fixtures/malformed/http_header/): header blocks a server may send, each
led by one byte that seeds where the harness cuts the bytes into pieces.

Usage: make_malformed_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/http_header"

STATUS = b"HTTP/1.1 200 OK\r\n"

SAMPLES = {
    # Lengths past what 64 bits hold, and the largest they hold.
    "content_length_twenty_nines": STATUS + b"Content-Length: " + b"9" * 20 + b"\r\n\r\n",
    "content_length_max_u64": STATUS + b"Content-Length: 18446744073709551615\r\n\r\n",
    "content_length_max_minus_one": STATUS + b"Content-Length: 18446744073709551614\r\n\r\n",
    # Ranges with their numbers missing or in the wrong places.
    "content_range_empty_parts": STATUS + b"Content-Range: bytes -/\r\n\r\n",
    "content_range_leading_dash": STATUS + b"Content-Range: -5-/x\r\n\r\n",
    "content_range_huge": STATUS + b"Content-Range: bytes 99999999999999999999-1/" + b"9" * 30 + b"\r\n\r\n",
    # A quote before the separator keeps the line whole.
    "quote_before_separator": STATUS + b"X-\"Odd: value\r\nX-Name: 'a: b'\r\n\r\n",
    # The last line has no line end; a bare CR and a bare LF are no line ends.
    "line_without_crlf": STATUS + b"Accept-Ranges: bytes\r\nX-Cut: no end",
    "bare_cr_and_lf": STATUS + b"X-A: 1\rX-B: 2\nX-C: 3\r\n\r\n",
    # One line of 100 KB, and one name of blanks only.
    "long_line": STATUS + b"X-Long: " + b"v" * 100_000 + b"\r\n" + b"   : blank name\r\n\r\n",
    # NUL bytes inside names and values.
    "nul_bytes": STATUS + b"Content-\x00Length: 12\r\nAccept-Ranges: by\x00tes\r\nX\x00: \x00\r\n\r\n",
    # The same bytes cut anywhere, lines torn across pieces.
    "torn_content_length": STATUS + b"Content-Length: 18446744073709551614\r\nContent-Range: bytes 1-2/3\r\n\r\n",
    "torn_long_line": STATUS + b"X-Long: " + b"w" * 100_000 + b"\r\n\r\n",
}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for index, (name, data) in enumerate(SAMPLES.items()):
        lines = index < len(SAMPLES) - 2
        (OUT / name).write_bytes(bytes([index * 2 if lines else index * 2 + 1]) + data)


if __name__ == "__main__":
    main()
