#!/usr/bin/env python3
"""Writes the table loader's malformed inputs (tests/fixtures/malformed/epk/).

Each input is an unsealed epk text. The fuzz harness loads it into every
generated table family as it is and behind the family's canonical header, so
every case reaches both the string-keyed rows and the typed records.

Usage: make_malformed_fixtures.py [ROOT]   (ROOT: the repository, default ../..)
"""

import os
import sys

# Run from the source tree: leave no byte-code folder in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from epk_schema import FAMILIES  # noqa: E402
from epkgen import canonical_header  # noqa: E402


def family(name):
    return next(f for f in FAMILIES if f.name == name)


def table(header, rows):
    return "DAT\n" + header + "".join(row + "\n" for row in rows)


def cases():
    uiconst = canonical_header(family("UICONST"))
    talvek = canonical_header(family("TALVEK_DATA"))
    widest = len(family("TALVEK_DATA").columns) + 2
    return {
        # The mark is checked before anything else: no rows, whatever follows.
        "no_dat_mark.txt": "XAT\n" + uiconst + "1::cnf_autosave::0::0.25::on::\n",
        # One cell more than the loader's 1024 columns.
        "header_of_1025_cells.txt": table("".join("c%d=i::" % n for n in range(1025)) + "\n",
                                          ["::".join(str(n) for n in range(1026)) + "::"]),
        # A row longer than the 65,535-byte line buffer; its last cell ends past the cut.
        "line_of_70000_bytes.txt": table(uiconst, ["2::long::7::1.5::" + "x" * (70000 - 17) + "::", "3::after::"]),
        # Rows without id text are kept out of every index.
        "empty_ids.txt": table(talvek, ["::no id::", "::::", "::\t::5::", "4::kept::"]),
        # Data lines wider than their header: extra cells find no column.
        "cells_past_header.txt": table(uiconst, ["5::wide::1::2::three::four::five::six::"]
                                       + ["6::" + "cell::" * (widest * 2)]),
        # Tabs anywhere: string cells turn them into line feeds, numbers ignore them.
        "tab_laden_cells.txt": table(talvek, ["\t7\t::\tlabel\t::\t3::" + "\t\t::" * widest, "\t::\t::"]),
    }


def main(argv):
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "tests/fixtures/malformed/epk")
    os.makedirs(out, exist_ok=True)
    for name, text in cases().items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
