#!/usr/bin/env python3
"""Writes the movie cue files the fuzz replay runs
(tests/fixtures/malformed/subtitle_cues/): one small cue file per kind of bad
input a movie's ".sub" can hold.

Usage: make_subtitle_cue_fixtures.py
"""
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "tests/fixtures/malformed/subtitle_cues"

BOM = b"\xef\xbb\xbf"

SAMPLES = {
    "not_json": b"subtitle_us: [not json",
    "bare_bom": BOM,
    # Members of the wrong type: the file is refused.
    "text_number": b'{"subtitle_us":[{"text":5,"time":1}]}',
    "time_string": b'{"subtitle_us":[{"text":"a","time":"1"}]}',
    "cues_object": b'{"subtitle_us":{"text":"a","time":1}}',
    "cue_string": b'{"subtitle_us":["a"]}',
    # Times that fall, a boolean time and one far beyond any movie.
    "falling_times": BOM + b'{"subtitle_jp":[{"text":"c","time":5},{"text":"b","time":true},'
                           b'{"text":"","time":-2},{"text":"a","time":1e300}]}',
    # Far more cues than the loader takes.
    "hundred_thousand_cues": b'{"subtitle_us":[' + b",".join([b"0"] * 100_000) + b"]}",
}


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SAMPLES.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
