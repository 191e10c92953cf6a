#!/usr/bin/env python3
"""An independent model of the server-client library's cipher and packet
digests, written from their description rather than from the C++ code:

- the block cipher has Blowfish's 16 rounds and key schedule, but its four S
  tables overlap inside one 268-word region (table j starts at word 4*j, later
  tables overwriting the words they share with earlier ones), and the round
  function XORs the fourth table's entry instead of adding it:
  F(x) = ((S0[a] + S1[b]) ^ S2[c]) ^ S3[d];
- key bytes are taken cyclically (an empty key leaves P unmixed); buffers are
  processed in whole 8-byte blocks of two big-endian halves, a tail is left;
- the header key of a packet of N bytes is MD5 over N's bytes in the order
  bits 8-15, 24-31, 16-23, 0-7, then the fixed key-digest table;
- the integrity digest is MD5 over the bytes, then the fixed digest text;
- sealing a packet: version 6, platform byte and big-endian total into the
  header, the payload enciphered under the 128-byte payload key, the digest
  of bytes 32..total written to bytes 0-15, then the whole packet enciphered
  under the header key.

The fixed tables come from the same deterministic derivation as the library's
(imported from tools/constants/cipher_constants.py).

    python3 tools/cipher_model/model.py                 prints the vectors
    python3 tools/cipher_model/model.py --check FILE... checks that each
        vector appears in the given test sources
"""
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "constants"))
import cipher_constants as constants  # noqa: E402

MASK = 0xFFFFFFFF
ROUNDS = 16
TABLE_ENTRIES = 256
TABLE_STRIDE = 4

INITIAL_P = constants.words("blowfish.p", ROUNDS + 2)
INITIAL_S = constants.words("blowfish.s", 4 * TABLE_ENTRIES)
KEY_DIGEST_TABLE = constants.stream("packet.keydigest", 256)
FIXED_PACKET_KEY = constants.stream("packet.fixedkey", 128)
PACKET_DIGEST_TEXT = constants.text("packet.digesttext", 91).encode()

PACKET_VERSION = 6
FLAG_FIXED_KEY = 0x01


class Cipher:
    def __init__(self, key, initial_p=INITIAL_P, initial_s=INITIAL_S):
        self.p = list(initial_p)
        self.s = [0] * (3 * TABLE_STRIDE + TABLE_ENTRIES)
        for table in range(4):
            for i in range(TABLE_ENTRIES):
                self.s[table * TABLE_STRIDE + i] = initial_s[table * TABLE_ENTRIES + i]
        if key:
            for i in range(len(self.p)):
                word = 0
                for b in range(4):
                    word = (word << 8) | key[(4 * i + b) % len(key)]
                self.p[i] ^= word
        left = right = 0
        for i in range(0, len(self.p), 2):
            left, right = self.encrypt_block(left, right)
            self.p[i], self.p[i + 1] = left, right
        for table in range(4):
            for i in range(0, TABLE_ENTRIES, 2):
                left, right = self.encrypt_block(left, right)
                self.s[table * TABLE_STRIDE + i] = left
                self.s[table * TABLE_STRIDE + i + 1] = right

    def entry(self, table, index):
        return self.s[table * TABLE_STRIDE + index]

    def f(self, x):
        total = (self.entry(0, x >> 24) + self.entry(1, (x >> 16) & 0xFF)) & MASK
        return (total ^ self.entry(2, (x >> 8) & 0xFF)) ^ self.entry(3, x & 0xFF)

    def encrypt_block(self, left, right):
        for i in range(ROUNDS):
            left ^= self.p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        right ^= self.p[ROUNDS]
        left ^= self.p[ROUNDS + 1]
        return left, right

    def decrypt_block(self, left, right):
        for i in range(ROUNDS + 1, 1, -1):
            left ^= self.p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        right ^= self.p[1]
        left ^= self.p[0]
        return left, right

    def process(self, data, block):
        out = bytearray(data)
        for offset in range(0, len(out) - len(out) % 8, 8):
            left, right = block(int.from_bytes(out[offset:offset + 4], "big"),
                                int.from_bytes(out[offset + 4:offset + 8], "big"))
            out[offset:offset + 8] = left.to_bytes(4, "big") + right.to_bytes(4, "big")
        return bytes(out)

    def encrypt(self, data):
        return self.process(data, self.encrypt_block)

    def decrypt(self, data):
        return self.process(data, self.decrypt_block)


def key_digest(total):
    shuffled = bytes([(total >> 8) & 0xFF, (total >> 24) & 0xFF, (total >> 16) & 0xFF, total & 0xFF])
    return hashlib.md5(shuffled + KEY_DIGEST_TABLE).digest()


def packet_digest(data):
    return hashlib.md5(bytes(data) + PACKET_DIGEST_TEXT).digest()


def seal_packet(packet, payload_size, payload_key, platform=0):
    total = 64 + payload_size
    packet = bytearray(packet[:total])
    packet[29] = PACKET_VERSION
    packet[30] = platform
    packet[20:24] = total.to_bytes(4, "big")
    packet[64:total] = Cipher(payload_key).encrypt(packet[64:total])
    packet[0:16] = packet_digest(packet[32:total])
    return Cipher(key_digest(total)).encrypt(packet)


def reference_packet():
    """Command 4 (8 payload bytes) with the fixed-key flag; account record
    0..31, payload a0..a7."""
    packet = bytearray(72)
    packet[16:20] = (4).to_bytes(4, "big")
    packet[28] = FLAG_FIXED_KEY
    packet[32:64] = bytes(range(32))
    packet[64:72] = bytes(range(0xA0, 0xA8))
    return seal_packet(packet, 8, FIXED_PACKET_KEY)


def vectors():
    counting16 = bytes(range(16))
    cases = {
        "cipher key 'key', bytes 00..0f": Cipher(b"key").encrypt(counting16),
        "cipher empty key, 8 zero bytes": Cipher(b"").encrypt(bytes(8)),
        "key digest of 0x01020304": key_digest(0x01020304),
        "packet digest of 'abc'": packet_digest(b"abc"),
        "sealed reference packet": reference_packet(),
    }
    # The model must invert itself, or its vectors prove nothing.
    assert Cipher(b"key").decrypt(cases["cipher key 'key', bytes 00..0f"]) == counting16
    return {name: value.hex() for name, value in cases.items()}


def literal_text(path):
    """The test source with adjacent string literals joined, so a value split
    over lines reads as one."""
    with open(path, encoding="utf-8") as source:
        return re.sub(r'"\s*"', "", source.read())


def check(paths, computed=None):
    sources = "".join(literal_text(path) for path in paths)
    computed = computed if computed is not None else vectors()
    missing = [(name, value) for name, value in computed.items() if f'"{value}"' not in sources]
    for name, value in missing:
        print(f"not in the tests: {name}: {value}", file=sys.stderr)
    print(f"{len(computed) - len(missing)} passed, {len(missing)} failed")
    return 1 if missing else 0


def main(argv):
    if argv[:1] == ["--check"]:
        return check(argv[1:])
    for name, value in vectors().items():
        print(f"{name}: {value}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
