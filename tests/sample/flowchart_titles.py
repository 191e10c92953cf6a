#!/usr/bin/env python3
"""Every scene of the sample's flowchart has a title a reader can read.

usage: flowchart_titles.py MKFLOWCHART_DIR TIMELINE_DATA

The flowchart's strip and info panel show a scene's timeline row title.
The sample's writer adds a row for each scene key the timeline source
lacks (mkflowchart.timeline_rows); each row of the result must have a title
that is neither empty nor a raw scene key ("00day_0route_00"). Prints each
fault and "untitled flowchart scenes N".
"""
import re
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree

SCENE_KEY = re.compile(r"\d\dday_\droute_\d\d")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, argv[1])
    import mkflowchart

    with open(argv[2], encoding="utf-8") as source:
        lines = mkflowchart.timeline_rows(source.read()).splitlines()
    columns = [field.split("=")[0] for field in lines[0].split("::")]
    label, title = columns.index("label"), columns.index("title")
    faults = 0
    rows = [line.split("::") for line in lines[1:] if line.strip()]
    for row in rows:
        if len(row) <= title or not row[title] or SCENE_KEY.fullmatch(row[title]):
            faults += 1
            if faults <= 5:
                print(f"scene {row[label]}: title '{row[title] if len(row) > title else ''}'")
    print(f"flowchart scenes {len(rows)}")
    print(f"untitled flowchart scenes {faults}")
    return 0 if faults == 0 and len(rows) >= len(mkflowchart.scene_keys()) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
