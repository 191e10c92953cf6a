#!/usr/bin/env python3
"""An independent model of the discovery transport's cipher and messages,
written from their description rather than from the C++ code:

- the block rounds are the server-client library's (model.py), keyed from the
  transport's own P-array and four boxes, with a 16-byte key;
- a buffer is enciphered by XOR with the 512-byte mask table (byte i with
  byte i mod 512), the whole 8-byte blocks, then a forward chain (byte i ^=
  the already chained byte i - 1); deciphering undoes the three in reverse;
- K1 is MD5 of the 32-character seed text and the microseconds as a
  little-endian int64; K2 is MD5 of the length's bytes L>>8, L>>24, L>>16, L
  and the 256-byte mixing table; the digest is MD5 of bytes 48..L-1 and the
  96-byte banner;
- a question is type 3 (L 1302, 1206 inner bytes) with the text NUL-padded
  at 96; an answer is type 4 with its status little-endian at 40; bytes 45
  and 46 are 6 and 3; the inner bytes are enciphered with K1, the digest goes
  to 16, and the whole message is enciphered with K2.

    python3 tools/cipher_model/discovery_model.py                 prints the vectors
    python3 tools/cipher_model/discovery_model.py --check FILE... checks that
        each vector appears in the given test sources
"""
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "constants"))
sys.path.insert(0, HERE)
import model  # noqa: E402
import responder_constants as constants  # noqa: E402

INITIAL_P = constants.words("cipher.p", 18)
INITIAL_BOXES = constants.words("cipher.s", 1024)
MIXING = constants.stream("key.mixing", 256)
MASK = constants.stream("mask", 512)
SEED = constants.text("key.seed", 32).encode()
BANNER = constants.text("banner", 96).encode()


def blocks(key):
    return model.Cipher(key, INITIAL_P, INITIAL_BOXES)


def encipher(key, data):
    out = bytearray(b ^ MASK[i % 512] for i, b in enumerate(data))
    out = bytearray(blocks(key).encrypt(bytes(out)))
    for i in range(1, len(out)):
        out[i] ^= out[i - 1]
    return bytes(out)


def decipher(key, data):
    out = bytearray(data)
    for i in range(len(out) - 1, 0, -1):
        out[i] ^= out[i - 1]
    out = bytearray(blocks(key).decrypt(bytes(out)))
    return bytes(b ^ MASK[i % 512] for i, b in enumerate(out))


def message_key(microseconds):
    return hashlib.md5(SEED + microseconds.to_bytes(8, "little", signed=True)).digest()


def length_key(length):
    order = bytes([(length >> 8) & 0xFF, (length >> 24) & 0xFF, (length >> 16) & 0xFF, length & 0xFF])
    return hashlib.md5(order + MIXING).digest()


def sealed(type_, status, text, key):
    length, inner = 1302, 1206
    message = bytearray(length)
    message[32:36] = type_.to_bytes(4, "big")
    message[36:40] = length.to_bytes(4, "big")
    message[40:44] = status.to_bytes(4, "little", signed=True)
    message[45], message[46] = 6, 3
    message[96:96 + len(text)] = text
    message[0:16] = key
    message[96:96 + inner] = encipher(key, message[96:96 + inner])
    message[16:32] = hashlib.md5(bytes(message[48:length]) + BANNER).digest()
    return encipher(length_key(length), bytes(message))


def vectors():
    counting13 = bytes(range(13))
    key = bytes(range(16))
    cases = {
        "cipher key 00..0f, 13 bytes 00..0c": encipher(key, counting13),
        "message key of 12345 us": message_key(12345),
        "length key of 1302": length_key(1302),
        "digest of the sealed question 'q1', K1 of 0 us": hashlib.md5(sealed(3, 0, b"q1", message_key(0))).digest(),
        "digest of the sealed answer 'A', status -7, K1 of 1 us": hashlib.md5(
            sealed(4, -7, b"A", message_key(1))).digest(),
    }
    # The model must invert itself, or its vectors prove nothing.
    assert decipher(key, cases["cipher key 00..0f, 13 bytes 00..0c"]) == counting13
    return {name: value.hex() for name, value in cases.items()}


def main(argv):
    if argv[:1] == ["--check"]:
        return model.check(argv[1:], vectors())
    for name, value in vectors().items():
        print(f"{name}: {value}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
