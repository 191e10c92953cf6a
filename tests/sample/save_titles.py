#!/usr/bin/env python3
"""Every scene and choice of the sample's flow files names a save's title.

usage: save_titles.py SAMPLE_SOURCE_DIR

A save's title field is the 29-byte title label of the scene it was made in
and then its picture's name; the writer adds the picture's name only to a
label of exactly 29 bytes, and the save list shows the static text row of
the label. So each SCENE and SELECTER node of the flow files (kag/*.fcf)
is named by a 29-byte label with a row in epk/statictext.txt; any other
node name makes every save there a slot with the error picture and a raw
name. Prints each fault and "save title faults N".
"""
import glob
import os
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree

from sample_checks import table_labels, verdict  # noqa: E402

TITLE_LABEL_BYTES = 29
# The node's kind, then nine fixed fields, then its name.
NAME_FIELD = 10


def static_labels(path):
    with open(path, encoding="utf-8") as table:
        return table_labels(table.read())


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    source = argv[1]
    labels = static_labels(os.path.join(source, "epk", "statictext.txt"))
    faults = 0
    nodes = 0
    for path in sorted(glob.glob(os.path.join(source, "kag", "*.fcf"))):
        with open(path, encoding="utf-8") as flow:
            rows = flow.read().splitlines()[1:]
        for row in rows:
            node = row.split(";", 1)[-1].split("'")
            if node[0] not in ("SCENE", "SELECTER") or len(node) <= NAME_FIELD:
                continue
            nodes += 1
            name = node[NAME_FIELD]
            where = f"{os.path.basename(path)} node {row.split(';', 1)[0]} '{name}'"
            if len(name.encode("utf-8")) != TITLE_LABEL_BYTES:
                print(f"{where}: {len(name.encode('utf-8'))} bytes, not {TITLE_LABEL_BYTES}")
                faults += 1
            if name not in labels:
                print(f"{where}: no row in the static text")
                faults += 1
    return verdict("scene and choice nodes", nodes, "save title faults", faults)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
