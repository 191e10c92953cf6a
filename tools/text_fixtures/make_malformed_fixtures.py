#!/usr/bin/env python3
"""Writes the message-text inputs the fuzz replay runs
(tests/fixtures/malformed/message_text/): one small message text per kind of
bad input that scripts and script-text tables can hand over.

Usage: make_malformed_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/message_text"

FACE = "\U0001F600"  # a supplementary character: a surrogate pair in UTF-16

SAMPLES = {
    # Decoding stops at the first invalid sequence.
    "invalid_utf8": b"ab\xff[r]cd",
    "encoded_surrogate": b"[ruby text=x]\xed\xa0\x80cd",
    "cut_sequence": b"[line len=9]\xe3\x81",
    # Tags that end nowhere, or name nothing known.
    "unterminated_tag": "abc[ruby text=x".encode(),
    "unterminated_quote": '[ruby text="ab]cd'.encode(),
    "unknown_name": "a[nosuchtag x=1]b[R][]".encode(),
    "nested_brackets": "[[r]][ruby text=[x]]ab".encode(),
    # Numbers that are not decimals or do not fit 32 bits.
    "len_not_decimal": "[line len=12x][block len=abc][wacky len=-][line3 len=]a".encode(),
    "len_too_big": "[line len=4294967296][wacky len=-2147483649]a".encode(),
    # Within 32 bits but millions of glyphs (found by fuzzing: the wrap ran for seconds).
    "line_length_past_limit": "[line len=42949672]a[line len=4097]b".encode(),
    "char_too_big": "[ruby text=x char=99999999999]ab[ruby text=x char=-5]cd".encode(),
    # Surrogate pairs where counts and breaks could split them.
    "supplementary_ruby_base": f"[ruby text=x char=2]a{FACE}{FACE}[ruby text={FACE} o2o=1]{FACE}b".encode(),
    "supplementary_line_end": (("\u3042\u3044\u3046" + FACE) * 40 + FACE + "\u3002").encode(),
    # Markup-like text, italics left open, line ends of the input.
    "markup_in_text": '<tvnruby "x">a</tvnruby><tvnitalic>b</ c>[font italic=true]word\r\n'.encode(),
    # One tag of 100 KB with a repeated key: the first one counts.
    "many_attributes": ("[ruby " + "char=2 " * 14_000 + "text=x]abc").encode(),
    # One line of 100 KB with words, kana, tags and a no-break word.
    "long_line": (("The quick Verbrechen associates \u3042\u3044\u3046\u3002 [ruby text=yomi]\u6f22 "
                   "[font italic=true]hyphenation[font italic=false] ") * 1200).encode()[:100_000],
}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SAMPLES.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
