#!/usr/bin/env python3
"""Every text node of the sample's layouts that wraps breaks by the line rules.

usage: wrapping_texts.py SAMPLE_SOURCE_DIR

A text node wraps through the GUI's line breaker (between words, kinsoku)
only when it is marked IsProhibited; a wrapping node without the mark is cut
at the last glyph that fits, in the middle of a word. Prints each fault and
"wrapping text faults N".
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache files in the source tree

from sample_checks import verdict  # noqa: E402


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    wrapping = 0
    faults = 0
    for path in sorted(glob.glob(os.path.join(argv[1], "gui", "layers_cm", "*.gut"))):
        layout = os.path.basename(path)
        for node in ET.parse(path).getroot().iter("TextNode"):
            if node.findtext("Wapping") != "true":
                continue
            wrapping += 1
            if node.findtext("IsProhibited") != "true":
                print(f"{layout} {node.findtext('Name')}: wraps without the line breaker")
                faults += 1
    return verdict("wrapping texts", wrapping, "wrapping text faults", faults)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
