#!/usr/bin/env python3
"""Writes tests/fixtures/malformed/r2vel_packet/: inputs of the debug bridge's
packet harness (fuzz/r2vel_packet_fuzz.cpp). Each file is one received
datagram: a 64-byte header (16-byte tag, 16-byte command, big-endian sequence
and body size, 24 reserved bytes) and the body; a body may be a long-message
part (16-byte little-endian header "#L*&", total, part size, part count,
index, length).

Also tests/fixtures/malformed/r2vel_commands/: inputs of the command harness
(fuzz/r2vel_commands_fuzz.cpp), each one command body as the desktop tool
sends it: a connect body (serial, NUL, then "recvport=" and "logport="
values) or TAB-separated fields.

    python3 tools/r2vel_fixtures/make_malformed_fixtures.py
"""
import os
import struct

TARGET = "tests/fixtures/malformed/r2vel_packet"
COMMANDS_TARGET = "tests/fixtures/malformed/r2vel_commands"
DIRECT = b"#R2VEL-DIRECT#\x00\x00"


def datagram(command, body=b"", size=None, sequence=1, tag=DIRECT):
    size = len(body) if size is None else size
    return (tag + command.ljust(16, b"\x00")[:16] + struct.pack(">II", sequence, size) + b"\x00" * 24 + body)


def part(total, index, length, data=b"", part_size=1008, count=None):
    count = 1 if total == 0 else (total + part_size - 1) // max(part_size, 1) if count is None else count
    return b"#L*&" + struct.pack("<IHHHH", total, part_size, count & 0xFFFF, index, length) + data


FIXTURES = {
    "short_63.bin": datagram(b"CFG")[:63],
    "size_field_5000.bin": datagram(b"CFG", b"x" * 10, size=5000),
    "size_1024_received_70.bin": datagram(b"CFG", b"y" * 6, size=1024),
    "part_index_65535.bin": datagram(b"CFG", part(100, 65535, 4, b"abcd")),
    "total_ffffffff.bin": datagram(b"CFG", part(0xFFFFFFFF, 0, 1008, b"z" * 1008)),
    "part_past_total.bin": datagram(b"CFG", part(10, 1, 5, b"12345")),
    "part_length_past_body.bin": datagram(b"CFG", part(5000, 0, 1008, b"q" * 8)),
    "full_16_byte_command.bin": datagram(b"ABCDEFGHIJKLMNOP", b"body"),
    "relayed_ping.bin": datagram(b"_ping", tag=b"hogehoge".ljust(16, b"\x00")),
}

COMMAND_FIXTURES = {
    "no_nul_after_serial.bin": b"ABCDEFGH",
    "recvport_empty.bin": b"S\x00recvport=",
    "recvport_99999.bin": b"S\x00recvport=99999,logport=99999",
    "logport_without_recvport.bin": b"S\x00logport=7000",
    "tabs_1024.bin": b"\t" * 1024,
    "number_16_digits.bin": b"h\tw1\t\t\t1234567890123456\t",
}


def main():
    for target, fixtures in ((TARGET, FIXTURES), (COMMANDS_TARGET, COMMAND_FIXTURES)):
        os.makedirs(target, exist_ok=True)
        for name, data in fixtures.items():
            with open(os.path.join(target, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
