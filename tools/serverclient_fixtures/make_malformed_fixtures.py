#!/usr/bin/env python3
"""Writes tests/fixtures/malformed/serverclient_answer/: inputs of the
server-client answer harness (fuzz/serverclient_answer_fuzz.cpp).

Byte 0 even: stream framing, then a 4-byte big-endian length and the bytes
received. Byte 0 odd: byte 1 picks the answer command (index into the
harness's table), byte 2 the caller's count or length, the rest the payload.
For the piece answer (command 15) byte 2 shapes the request instead: bit 0
chunks of 512 (else 1024), bits 1-3 the pieces asked for, bit 7 piece 0
already received; the payload is taken as received, unsealed.

    python3 tools/serverclient_fixtures/make_malformed_fixtures.py
"""
import hashlib
import os
import struct

TARGET = "tests/fixtures/malformed/serverclient_answer"
# Indices into the harness's table of answer commands.
ACCOUNT, VERSION, KEYS, TOKEN, PIECE = 1, 2, 9, 11, 15
# The harness's base offset of the pieces asked for.
PIECE_BASE = 2048


def framing(length, body):
    return b"\x00" + struct.pack(">I", length) + body


def answer(index, parameter, payload):
    return b"\x01" + bytes([index, parameter]) + payload


def piece(index, data, length=None, base=PIECE_BASE, digest=None):
    """A piece answer's payload: length, index, base offset, MD5, data."""
    length = len(data) if length is None else length
    digest = hashlib.md5(data).digest() if digest is None else digest
    return struct.pack(">iiq", length, index, base) + digest + data


FIXTURES = {
    "empty.bin": b"",
    "framing_1409.bin": framing(1409, b"\xee" * 64),
    "framing_all_ones.bin": framing(0xFFFFFFFF, b""),
    "framing_short_body.bin": framing(100, b"\x01" * 10),
    "framing_zero.bin": framing(0, b""),
    "version_unterminated.bin": answer(VERSION, 0, b"A" * 392),
    "version_number_texts.bin": answer(VERSION, 0, (b"9" * 32) * 4 + b"u" * 264),
    "account_zero.bin": answer(ACCOUNT, 0, b"\x00" * 160),
    "keys_unterminated_count5.bin": answer(KEYS, 5, b"k" * 1024),
    "token_unterminated_len255.bin": answer(TOKEN, 255, b"t" * 1302),
    "token_len0.bin": answer(TOKEN, 0, b"t" * 4),
    # Two pieces of 1024 asked for (bits 1-3 = 1).
    "piece_good.bin": answer(PIECE, 0x02, piece(1, b"p" * 1024)),
    "piece_index4_of_1024.bin": answer(PIECE, 0x02, piece(4, b"p" * 1024)),
    "piece_index4_of_512.bin": answer(PIECE, 0x0F, piece(4, b"p" * 512)),
    "piece_length_beyond_packet.bin": answer(PIECE, 0x02, piece(0, b"p" * 10, length=1024)),
    "piece_negative_length.bin": answer(PIECE, 0x02, piece(0, b"", length=-1)),
    "piece_bad_digest.bin": answer(PIECE, 0x02, piece(0, b"p" * 1024, digest=b"\x00" * 16)),
    "piece_again.bin": answer(PIECE, 0x82, piece(0, b"p" * 1024)),
    "piece_short.bin": answer(PIECE, 0x00, b"\x00" * 8),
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
