#!/usr/bin/env python3
"""Writes tests/fixtures/malformed/discovery_answer/: inputs of the discovery
answer harness (fuzz/discovery_answer_fuzz.cpp).

Byte 0 even: the rest is a received discovery message. Byte 0 odd: the rest
is a query for the patch environment answer (its hardware entry is the query
itself).

    python3 tools/discovery_fixtures/make_malformed_fixtures.py
"""
import os
import struct

TARGET = "tests/fixtures/malformed/discovery_answer"


def message(body):
    return b"\x00" + body


def query(text):
    return b"\x01" + text


def header(length, type_=4):
    """A plain (not enciphered) header: what a sender that skips the cipher sends."""
    return b"\x00" * 32 + struct.pack(">II", type_, length) + b"\x00" * 56


FIXTURES = {
    "empty.bin": b"",
    "message_empty.bin": message(b""),
    "message_95.bin": message(b"\x11" * 95),
    "message_96_zero.bin": message(b"\x00" * 96),
    "message_1302_zero.bin": message(b"\x00" * 1302),
    "message_1303.bin": message(b"\x5a" * 1303),
    "message_1304.bin": message(b"\xa5" * 1304),
    "message_2000.bin": message(b"\xff" * 2000),
    "message_plain_header.bin": message(header(1302) + b"A" * 1206),
    "message_length_past_body.bin": message(header(0xFFFFFFFF) + b"B" * 8),
    "query_empty.bin": query(b""),
    "query_no_separators.bin": query(b"a" * 600),
    "query_long_fields.bin": query(b"::".join([b"f" * 300] * 12) + b"::"),
    "query_hardware_parts.bin": query(b"a::rel::win::7::1.0::jp::0::x:y::1e39::-1e39::k::"),
    "query_nan_factor.bin": query(b"a::::::::nan::3::::::x::y::::k::"),
    "query_huge_answer.bin": query((b"q" * 254 + b"::") * 11),
    "query_unterminated.bin": query(b"a::rel::win::7::1.0::jp::0::linux::box::" + b"z" * 4000),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    folder = os.path.join(root, TARGET)
    os.makedirs(folder, exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
