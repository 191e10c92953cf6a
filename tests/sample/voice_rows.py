#!/usr/bin/env python3
"""The settings' voice rows name the story's speakers.

usage: voice_rows.py DVTOOL SAMPLE SAMPLE_SOURCE_DIR

A voice row "cv_NN" of the settings' detail page (gui/layers_cm/config.gut
and f_config.gut) sets the voice of speaker NN: the KAG configuration's
cast ("charactors") gives speaker 1 on in its order, and 27 is every other
speaker. Each row's name node is bound to "m_cnf_cv_NN", whose UI string
row in the built SAMPLE (read by `dvtool table`) is the speaker's name as
the cast has it, and "Others" for 27; a layout has a row for each speaker
of the cast and 27, and no other. Prints each fault and "voice row faults
N".
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

OTHER_SPEAKER = 27
LAYOUTS = ("config.gut", "f_config.gut")


def ui_string(dvtool, sample, key):
    done = subprocess.run([dvtool, "table", "--data", sample, "uistring", "label", key], capture_output=True,
                          text=True)
    for line in done.stdout.splitlines():
        if line.startswith("string="):
            return line[len("string="):].split("<OlMemoryProvider>")[0]
    return None


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    dvtool, sample, source = argv[1:]
    with open(os.path.join(source, "kag", "KAGConfig.json"), encoding="utf-8") as f:
        cast = json.load(f)["charactors"]
    expected = {number + 1: name[:1].upper() + name[1:] for number, name in enumerate(cast)}
    expected[OTHER_SPEAKER] = "Others"
    faults = 0
    for speaker, name in sorted(expected.items()):
        key = "m_cnf_cv_%02d" % speaker
        shown = ui_string(dvtool, sample, key)
        if shown != name:
            print(f"speaker {speaker}: {key} reads {shown!r}, not {name!r}")
            faults += 1
    for layout in LAYOUTS:
        root = ET.parse(os.path.join(source, "gui", "layers_cm", layout)).getroot()
        rows = {}
        for node in root.iter("ComponentNode"):
            row = node.findtext("Name") or ""
            if row.startswith("cv_") and row[3:].isdigit():
                names = [text.findtext("BindDirect") for text in node.iter("TextNode") if text.findtext("Name") == "cv_name"]
                rows[int(row[3:])] = names[0] if names else None
        if sorted(rows) != sorted(expected):
            print(f"{layout}: voice rows {sorted(rows)}, not {sorted(expected)}")
            faults += 1
        for speaker, bound in sorted(rows.items()):
            if bound != "m_cnf_cv_%02d" % speaker:
                print(f"{layout} cv_{speaker:02d}: its name is bound to {bound!r}")
                faults += 1
    print(f"voice rows {len(expected)}")
    print(f"voice row faults {faults}")
    return 0 if faults == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
