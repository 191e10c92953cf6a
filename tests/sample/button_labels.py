#!/usr/bin/env python3
"""Every button of the sample's layouts shows its words.

usage: button_labels.py SAMPLE_SOURCE_DIR SCRIPTS_SAMPLE_DIR

The player draws a text node's bound UI string, never the layout editor's
dummy text: a text node of a button whose dummy holds words is a label,
and it needs a binding to a row of epk/uistring.txt, unless a menu writes
that node itself (WRITTEN_BY_MENUS). The UI strings are those the sample's
writer seals (the source table with the voice rows it adds). A bound key is read in 16 bytes with
its end, so a key longer than 15 characters is cut and finds no row; every
binding of every text node must name a row. Prints each fault and "button
label faults N".
"""
import glob
import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # no cache files in the source tree

from sample_checks import table_labels, verdict  # noqa: E402

KEY_LIMIT = 15
# (layout, button, text node): labels the menus set from their own data.
WRITTEN_BY_MENUS = {
    ("brummel.gut", "t_button", "num"),  # the stamp's number
    ("picture.gut", None, "txt_tab"),  # the tabs' names, from the picture table
    ("select.gut", None, None),  # the choices' texts, from the story
}


def written_by_menus(layout, button, text):
    return any(layout == l and b in (None, button) and t in (None, text) for l, b, t in WRITTEN_BY_MENUS)


def ui_keys(source):
    import story

    with open(os.path.join(source, "epk", "uistring.txt"), encoding="utf-8") as table:
        text = table.read()
    with open(os.path.join(source, "kag", "KAGConfig.json"), encoding="utf-8") as configuration:
        text = story.voice_rows(text, configuration.read())
    return table_labels(text)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source = argv[1]
    sys.path.insert(0, argv[2])
    keys = ui_keys(source)
    faults = 0
    labels = 0
    for path in sorted(glob.glob(os.path.join(source, "gui", "layers_cm", "*.gut"))):
        layout = os.path.basename(path)
        root = ET.parse(path).getroot()
        parents = {child: parent for parent in root.iter() for child in parent}
        for node in root.iter("TextNode"):
            name = node.findtext("Name")
            bound = node.findtext("BindDirect")
            if bound is not None and (len(bound) > KEY_LIMIT or bound not in keys):
                why = f"longer than {KEY_LIMIT}" if len(bound) > KEY_LIMIT else "no UI string row"
                print(f"{layout} {name}: bound to '{bound}', {why}")
                faults += 1
            button = parents.get(node)
            while button is not None and button.tag != "ButtonComponentNode":
                button = parents.get(button)
            if button is None or not node.findtext("DummyText"):
                continue
            labels += 1
            if bound is None and not written_by_menus(layout, button.findtext("Name"), name):
                print(f"{layout} {button.findtext('Name')}/{name}: label '{node.findtext('DummyText')}' has no binding")
                faults += 1
    return verdict("button labels", labels, "button label faults", faults)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
