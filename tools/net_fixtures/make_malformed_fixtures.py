#!/usr/bin/env python3
"""Writes the response-header inputs the fuzz replay runs
(tests/fixtures/malformed/http_header/): header blocks a server may send, each
led by one byte that seeds where the harness cuts the bytes into pieces. Also
writes the JSON-RPC answers to the group and matching-id requests
(tests/fixtures/malformed/jsonrpc_message/group_answers.txt, one message a
line, "#N" the N-th request's id) and one message over the client's 16 MiB
limit (over_size_limit.txt).

Usage: make_malformed_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/http_header"
JSONRPC_OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/jsonrpc_message"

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


# The harness files the group and matching-id requests as "#11" to "#25":
# create, invite, band, reband, disband member, leave, disband, detail,
# leader, group info, group user, enter room, matching id, suffix, reset.
GROUP_ANSWERS = [
    "not json at all {",
    '{"id":"#11","result":null}',
    '{"id":"#11","result":[1,2]}',
    '{"id":"#11","result":{"groupDetail":"g1"}}',
    '{"id":"#13","result":{"groupDetail":{"groupId":7,"groupInfo":[1],"members":{"a":1}}}}',
    '{"id":"#13","result":{"groupDetail":{"members":[7,null,"x",{"userProfile":"u","isLeader":"yes",'
    '"groupUserStatus":"2","groupUserInfo":null},{"userProfile":{"uuid":5,"kuid":[1]},"isLeader":true}]}}}',
    '{"id":"#18","result":"group"}',
    '{"id":"#18","result":{"groupId":null,"members":[{"userProfile":{"uuid":"u-1001"},"isLeader":1}]}}',
    '{"id":"#22","result":{"room":"r1"}}',
    '{"id":"#22","result":{"room":{"id":["r"],"serverenvex":"dev","members":"all"}}}',
    '{"id":"#23","error":{"code":"x"}}',
    '{"id":"#23","result":true}',
    '{"id":"' + "7" * 10_000 + '","result":{}}',
    '{"id":"#24","result":' + "[" * 300 + "]" * 300 + "}",
    '{"id":"#25","result":' + '{"a":' * 200 + "1" + "}" * 200 + "}",
    '{"id":["#12"],"result":{}}',
    '{"id":"#12","result":{},"method":""}',
    '{"id":"#14"}',
    '{"id":"#15","result":0}',
    '{"id":"#16","result":{}}',
    '{"id":"#17","result":{}}',
    '{"id":"#19","result":{}}',
    '{"id":"#20","result":{}}',
    '{"id":"#21","result":{}}',
]


def write_jsonrpc() -> None:
    JSONRPC_OUT.mkdir(parents=True, exist_ok=True)
    (JSONRPC_OUT / "group_answers.txt").write_text("\n".join(GROUP_ANSWERS) + "\n")
    # One byte past the limit, answering a waiting group request.
    head, tail = '{"id":"#11","result":{"groupDetail":{"groupId":"', '"}}}'
    padding = (16 << 20) + 1 - len(head) - len(tail)
    (JSONRPC_OUT / "over_size_limit.txt").write_text(head + "g" * padding + tail + "\n")


def main() -> None:
    write_jsonrpc()
    OUT.mkdir(parents=True, exist_ok=True)
    for index, (name, data) in enumerate(SAMPLES.items()):
        lines = index < len(SAMPLES) - 2
        (OUT / name).write_bytes(bytes([index * 2 if lines else index * 2 + 1]) + data)


if __name__ == "__main__":
    main()
