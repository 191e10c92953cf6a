#!/usr/bin/env python3
"""The flowchart's lines lie under its scene buttons.

usage: flowchart_draw_order.py MKFLOWCHART_DIR

A node draws after the siblings before it, so a line or branch piece that
comes after a button it crosses covers the button's picture and number.
Over the chart layout the sample's writer makes (and the tests' small one),
every line or branch piece of "flw_data" that overlaps a button must come
before that button. Prints each fault and "lines over buttons N".
"""
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache files in the source tree


def rect(element):
    position = element.find("Position")
    x = int(position.findtext("X", "0")) if position is not None else 0
    y = int(position.findtext("Y", "0")) if position is not None else 0
    size = element.find("Size")
    return x, y, int(size.findtext("W")), int(size.findtext("H"))


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def faults_in(layout):
    # Past the declaration and the writer's comment line.
    root = ET.fromstring(layout.split("\n", 2)[2])
    data = next(e for e in root.iter("WidgetNode") if e.findtext("Name") == "flw_data")
    children = list(data.find("Children"))
    buttons = [(i, rect(e)) for i, e in enumerate(children) if e.tag == "ButtonComponentNode"]
    faults = []
    for i, element in enumerate(children):
        if element.tag != "ImageNode":
            continue
        piece = rect(element)
        for at, button in buttons:
            if at < i and overlap(piece, button):
                faults.append("%s drawn over %s" % (element.findtext("Name"), children[at].findtext("Name")))
                break
    return faults


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, argv[1])
    import mkflowchart

    faults = []
    for small in (False, True):
        faults += faults_in(mkflowchart.write_layout(small, atlas=not small))
    for fault in faults[:5]:
        print(fault)
    print("lines over buttons %d" % len(faults))
    return 0 if not faults else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
