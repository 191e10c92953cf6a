#!/usr/bin/env python3
"""The engine's system dialogs have what they need in the sample.

usage: system_dialogs.py DVTOOL SAMPLE_DIR

1. Every system layout the engine's menus open by kind is in the engine's
   GUI root (data/.dravel/gui): `dvtool guimenu --open` opens its menu file
   and `dvtool gui tree` loads its layer with no line on stderr but the GUI
   manager's own. The engine finds nodes by tag, so each node it sets is
   tagged with its name, is of the type it is used as and stands in the
   loaded tree; the buttons answer the select names their dialog counts
   on, the subtitle and slideshow timelines hold the labels played, and
   every picture a node names is an image asset of its layer whose file is
   a texture of the root.
2. The system string table has an English variant beside the Japanese one
   (data/.dravel/locale/us/epk, which us, en, ko, ch and ck read): a
   numbered message and the default one read in each.
3. The movie the root frame plays has its cue file beside it under each of
   its names, with English and Japanese cues, a cue shown at 1.2 s.
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True  # no cache files in the source tree
from gui_layout_load import load_layout, report, run  # noqa: E402

GUI_ROOT = os.path.join("data", ".dravel", "gui")
TABLE = "dravelsysteminternalstring.epk"
JAPANESE_TABLE = os.path.join("data", ".dravel", "epk", TABLE)
ENGLISH_TABLE = os.path.join("data", ".dravel", "locale", "us", "epk", TABLE)
MOVIE_FOLDER = os.path.join("data", "root", "data", "opv")
MOVIE_NAMES = ("op01", "op01h", "op01s")

WIDGET, TEXT, IMAGE = "WidgetNode", "TextNode", "ImageNode"
BUTTON, GAUGE, NUMBER, INPUT = "ButtonComponentNode", "GaugeComponentNode", "NumericalNode", "InputTextComponentNode"

PROGRESS = {"bar": WIDGET, "rate_num": NUMBER, "bar_edge_bottom": WIDGET, "bar_edge_top": WIDGET,
            "color_back": IMAGE}
DOWNLOAD = dict(PROGRESS, txt_downloading=TEXT)
DIALOG_WINDOWS = {"window_0": ["select_0", "select_1"], "window_1": ["select_0", "select_1"], "window_2": [],
                  "window_3": ["select_0"], "window_4": ["select_0"], "window_6": ["select_0"], "window_7": []}

# Per layout: the tagged nodes and their types.
TAGGED = {
    "dialog": dict({name: WIDGET for name in DIALOG_WINDOWS}, title_top=TEXT, win_comment=TEXT, input=INPUT,
                   color_back=IMAGE),
    "select": dict({f"select_{n}": WIDGET for n in range(6)}, **{f"00_select_{j:02d}": BUTTON for j in range(1, 8)},
                   title_top=TEXT, color_back=IMAGE),
    "download": DOWNLOAD,
    "extract": DOWNLOAD,
    "download2": dict(DOWNLOAD, bar_2=GAUGE, file_num=NUMBER),
    "filecheck": PROGRESS,
    "exaccount": {"data_1": WIDGET, "data_2": WIDGET, "title_top": TEXT, "win_comment": TEXT, "win_comment2": TEXT,
                  "txt_caution_1": TEXT, "txt_caution_2": TEXT, "00_button_1": BUTTON, "00_button_2": BUTTON,
                  "color_back": IMAGE},
    "exacconfirm": {"title_top": TEXT, "win_comment": TEXT, "color_back": IMAGE},
    "subtitle": {"subtitle_base": WIDGET, "text": TEXT},
    "slideshow": {"base": WIDGET, "title": TEXT, "message": TEXT},
    "padconfig": dict({f"btn_{n}": BUTTON for n in (*range(14), 14, 15)},
                      **{f"{kind}_{n}": node for n in range(14) for kind, node in (("txt", TEXT), ("img", IMAGE))},
                      line_12=IMAGE, line_13=IMAGE, title=TEXT, detail=TEXT),
}
# Gauges the progress display sets by name, beside the widget of that name.
TAGGED_GAUGES = {"download": ["bar"], "extract": ["bar"], "download2": ["bar"], "filecheck": ["bar"]}
# Per layout and widget: the select names its buttons answer, in order.
ANSWERS = {
    "dialog": DIALOG_WINDOWS,
    "select": {f"select_{n}": [f"select_{j}" for j in range(n + 2)] for n in range(6)},
    "exacconfirm": {"exacconfirm": ["select_0", "select_1"]},
    "padconfig": {"rows": [f"select_{n}" for n in range(16)]},
}
# Per layout: the widget whose timeline holds the labels played on it.
LABELS = {
    "subtitle": ("subtitle_base", ["off", "on"] + [f"com_{way}_{n}" for way in ("in", "out") for n in range(5)]),
    "slideshow": ("base", ["com_in", "com_out"]),
}

def nodes_of(path):
    """(element, name, tag) of every node of a layer file, in file order."""
    found = []
    for element in ElementTree.parse(path).iter():
        name = element.findtext("Name")
        if element.tag.endswith("Node") and name is not None:
            found.append((element, name, element.findtext("Tag")))
    return found


def texture_loads(dvtool, root, file_name):
    """The file decodes as a texture of the root (dvtool prints its size last)."""
    words = run([dvtool, "gui", "texture", "--root", root, file_name]).stdout.split()
    return bool(words) and re.fullmatch(r"[1-9]\d*x[1-9]\d*", words[-1]) is not None


def check_layer_file(dvtool, name, path):
    failures = []
    nodes = nodes_of(path)
    tagged = {}
    for element, node, tag in nodes:
        if tag is not None:
            tagged.setdefault(tag, []).append((element, node))
    wanted = [(tag, kind) for tag, kind in TAGGED[name].items()] + [(tag, GAUGE) for tag in TAGGED_GAUGES.get(name, [])]
    for tag, kind in wanted:
        if not any(element.tag == kind and node == tag for element, node in tagged.get(tag, [])):
            failures.append(f"{name}: no {kind} {tag} tagged with its name")
    for holder, answers in ANSWERS.get(name, {}).items():
        widgets = [element for element, node, _ in nodes if node == holder]
        params = [button.findtext("ActionParam") for button in widgets[0].iter(BUTTON)] if widgets else None
        if params != answers:
            failures.append(f"{name}: the buttons of {holder} answer {params}, not {answers}")
    if name in LABELS:
        holder, wanted = LABELS[name]
        widget = next((element for element, node, _ in nodes if node == holder), None)
        labels = {key.text for key in widget.iter("Label")} if widget is not None else set()
        missing = [label for label in wanted if label not in labels]
        if missing:
            failures.append(f"{name}: the timeline of {holder} has no label {', '.join(missing)}")
    declared = {asset.findtext("Label"): asset.findtext("Path")
                for asset in ElementTree.parse(path).getroot().iter("Asset")}
    pictures = {element.findtext("ImageAssetLabel") for element, _, _ in nodes} - {None, ""}
    for picture in sorted(pictures):
        if picture not in declared:
            failures.append(f"{name}: the picture {picture} is not among the layer's image assets")
        elif not texture_loads(dvtool, os.path.dirname(os.path.dirname(path)), declared[picture]):
            failures.append(f"{name}: the picture {picture} ({declared[picture]}) is no texture of the root")
    if name == "slideshow" and sum(1 for element, _, _ in nodes if element.tag == IMAGE) != 1:
        failures.append("slideshow: the slide picture is not its one image node")
    return failures, {node for _, node, _ in nodes}


def check_layout(dvtool, root, name):
    path = os.path.join(root, "layers", name + ".gut")
    if not os.path.isfile(path):
        return [f"{name}: no layer file {path}"]
    failures, loaded = load_layout(dvtool, root, name)
    if not loaded:
        return failures
    file_failures, written = check_layer_file(dvtool, name, path)
    missing = sorted(written - loaded)
    if missing:
        failures.append(f"{name}: nodes of the file missing from the loaded tree: {', '.join(missing)}")
    return failures + file_failures


def check_tables(dvtool, sample):
    failures = []
    expected = {JAPANESE_TABLE: ("通信に失敗しました", "エラーが発生しました"),
                ENGLISH_TABLE: ("The connection failed.", "An error occurred.")}
    for table, (numbered, default) in expected.items():
        for code, message, shown in (("-10052", numbered, "(-10052)"), ("-11000", default, "(-11000)")):
            out = run([dvtool, "system", "syserror", "--table", os.path.join(sample, table), code, "0"])
            if out.returncode != 0 or out.stdout.splitlines() != [message, shown]:
                failures.append(f"{table}: error {code} reads {out.stdout.splitlines()} (exit {out.returncode}), "
                                f"not {[message, shown]}")
    return failures


def check_subtitles(dvtool, sample):
    failures = []
    folder = os.path.join(sample, MOVIE_FOLDER)
    first = None
    for name in MOVIE_NAMES:
        movie, cues = os.path.join(folder, name + ".ogv"), os.path.join(folder, name + ".sub")
        if not os.path.isfile(movie) or not os.path.isfile(cues):
            failures.append(f"{name}: no movie with its cue file in {MOVIE_FOLDER}")
            continue
        with open(cues, "rb") as handle:
            content = handle.read()
        first = first if first is not None else content
        if content != first:
            failures.append(f"{name}.sub differs from {MOVIE_NAMES[0]}.sub")
    cues = os.path.join(folder, MOVIE_NAMES[0] + ".sub")
    english = "on The bells of the old town ring once more."
    # Korean has no cues of its own: the English ones.
    for language, shown in (("us", english), ("ko", english), ("jp", "on 古い町の鐘が、もう一度鳴る。")):
        out = run([dvtool, "system", "subtitle", cues, "--lang", language, "--at", "1.2"])
        if out.returncode != 0 or out.stdout.splitlines() != [shown]:
            failures.append(f"op01.sub in {language} at 1.2 s shows {out.stdout.splitlines()} "
                            f"(exit {out.returncode}), not {shown}")
    return failures


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dvtool, sample = args
    root = os.path.join(os.path.abspath(sample), GUI_ROOT)
    failures = [line for name in TAGGED for line in check_layout(dvtool, root, name)]
    failures += check_tables(dvtool, sample)
    failures += check_subtitles(dvtool, sample)
    return report(failures, f"system layouts: {len(TAGGED)} checked, failures: {len(failures)}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
