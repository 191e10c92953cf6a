#!/usr/bin/env python3
"""Writes the flowchart's chart: its line and branch rows as one C++ source,
and the layouts "flowchart" and "f_flowchart" that draw it.

usage: mkflowchart.py --source FILE
       mkflowchart.py --layout DIR [--small]
       mkflowchart.py --check FILE

--source writes the link and branch tables (the rows the program compiles
in); --check fails (exit 1) when FILE differs from what --source writes.
--layout writes DIR/flowchart.gut and DIR/f_flowchart.gut: a button per
scene (with "img_thumb", "img_close" and an "icon" holding "icon_koryaku"),
a line node per link, the branch nodes br0 to br159, the day lines, route
guides and labels, the cursor "focus_win" (its frame, "cursor", "icon_wn"
and "icon_koryaku"), the info panel "menu_info" (picture, title and
summary), the zoom keys' guide in "menu_signal" and "scroll_dummy". --small
keeps days 0 to 3 only (the tests' chart). The same input gives the same
bytes.
"""
import os
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "constants"))

from flow_scene_order import scene_keys  # noqa: E402  (the story's scene list)

LINK_COUNT = 843
BRANCH_ROWS = 333
BRANCH_MAX = 160
# Rows the program's own description fixes: the first links, the last one,
# and links that must be there (backwards, across days, named by branches).
FIRST_LINKS = ["00_3_01-00_3_02", "00_3_02-00_3_03", "11_0_00-11_0_01", "11_0_00-11_0_02"]
LAST_LINK = "12_0_08-12_0_16"
REQUIRED_LINKS = [
    "11_0_13-11_0_00", "11_0_15-12_0_03", "00_0_00-00_0_01", "00_0_00-00_0_02", "00_0_01-00_0_06",
    "00_0_02-00_0_06", "00_0_03-00_0_04", "01_0_00-01_0_05", "00_0_09-00_0_11", "00_0_09-00_0_12",
    "00_0_09-00_0_13", "00_0_09-00_0_14",
]
FIRST_BRANCHES = [
    ("00_0_00-00_0_01", 60, -1), ("00_0_00-00_0_02", 60, -1), ("00_0_01-00_0_06", 120, -1),
    ("00_0_02-00_0_06", 120, -1), ("00_0_03-00_0_04", 150, -1), ("01_0_00-01_0_05", 44, 45),
    ("00_0_09-00_0_11", 19, -1), ("00_0_09-00_0_12", 19, -1), ("00_0_09-00_0_13", 19, -1),
    ("00_0_09-00_0_14", 19, -1),
]

ROUTE_LABELS = ["route_zym", "route_corvane", "route_lisset", "route_prologue"]
# Geometry: a day column of PER_ROW cells a row; three route bands, each
# under its band line (route_line of the day and 0, 1, 2; 3 closes the last):
# the prologue (route 3, day 0) shares the top band with route 1 (from day
# 2), route 0 the middle one with route 4 (day 16 alone), route 2 the last.
CELL_W, CELL_H = 90, 60
BUTTON_W, BUTTON_H = 64, 40
PER_ROW = 6
BAND_OF_ROUTE = [1, 0, 2, 0, 1]
# The band's scenes start below its line, clear of the day labels.
BAND_TOP = 50
# Room left of the first day for the route labels.
MARGIN = 100


def scene_groups(max_day):
    """(day, route, indices) of each column band in key order."""
    groups = []
    for key in scene_keys():
        d, r, i = int(key[0:2]), int(key[6]), int(key[13:15])
        if d > max_day:
            continue
        if groups and groups[-1][:2] == (d, r):
            groups[-1][2].append(i)
        else:
            groups.append((d, r, [i]))
    return groups


def link_name(a, b):
    return "%02d_%d_%02d-%02d_%d_%02d" % (a + b)


def chart_links(groups):
    """The whole chart's links in table order, exactly LINK_COUNT of them."""
    chain, skips = [], []
    last_of = {}
    for d, r, indices in groups:
        keys = [(d, r, i) for i in indices]
        if r in last_of:
            chain.append(link_name(last_of[r], keys[0]))
        chain.extend(link_name(a, b) for a, b in zip(keys, keys[1:]))
        skips.extend(link_name(a, b) for a, b in zip(keys, keys[2:]))
        last_of[r] = keys[-1]
    # The prologue leads into the first day of route 0 and of route 1.
    chain += ["00_3_03-01_0_00", "00_3_03-02_1_00", "15_0_00-16_4_00", "16_2_01-16_4_00"]
    fixed = FIRST_LINKS + REQUIRED_LINKS + [LAST_LINK]
    middle, seen = [], set(fixed)
    for name in chain + skips:
        if name not in seen and not name.startswith("00_3_01") and not name.endswith("00_3_01"):
            seen.add(name)
            middle.append(name)
    links = FIRST_LINKS + REQUIRED_LINKS + middle[: LINK_COUNT - len(fixed)] + [LAST_LINK]
    assert len(links) == LINK_COUNT, len(links)
    return links


def chart_branches(links):
    rows = list(FIRST_BRANCHES)
    named = {link for link, _, _ in rows}
    used = {n for _, a, b in rows for n in (a, b) if n >= 0}
    free = [n for n in range(BRANCH_MAX) if n not in used]
    number = 0
    for link in links:
        if len(rows) == BRANCH_ROWS:
            break
        if link in named:
            continue
        # Every number is used once before any repeats.
        if free:
            value = free.pop(0)
        else:
            value = number % BRANCH_MAX
            number += 1
        rows.append((link, value, -1))
    assert len(rows) == BRANCH_ROWS and {n for _, a, _ in rows for n in [a]} | {45} >= set(range(BRANCH_MAX))
    return rows


def write_source(path):
    groups = scene_groups(16)
    links = chart_links(groups)
    branches = chart_branches(links)
    lines = [
        "// Written by tools/mkflowchart/mkflowchart.py --source; do not edit.",
        "// The flowchart's lines and the branch pieces each one names.",
        "// clang-format off",
        '#include "game/app/menu/FlowchartTables.h"',
        "",
        "namespace mirel::app::menu::flowtables {",
        "",
        "const std::array<const char*, kLinkCount> FLOW_LINK_TABLE = {",
    ]
    lines += ['    "%s",' % name for name in links]
    lines += ["};", "", "const std::array<BranchRow, kBranchCount> FLOW_BRANCH_TABLE = {{"]
    lines += ['    {"%s", %d, %d},' % row for row in branches]
    lines += ["}};", "", "} // namespace mirel::app::menu::flowtables", "// clang-format on", ""]
    return path, "\n".join(lines)


def node(kind, name, x, y, w, h, inner="", extra=""):
    # Kept short: the sample holds the chart twice.
    position = "<Position><X>%d</X><Y>%d</Y></Position>" % (x, y) if x or y else ""
    children = "<Children>%s</Children>" % inner if inner else ""
    return ("<%s><Name>%s</Name>%s<Size><W>%d</W><H>%d</H></Size>%s%s</%s>"
            % (kind, name, position, w, h, children, extra, kind))


# Flat colours of the chart's pieces (the sample draws no pictures there).
COLOURS = {
    "img_thumb": (0.35, 0.52, 0.72), "img_close": (0.28, 0.28, 0.30), "guide": (0.30, 0.34, 0.40),
    "face": (0.20, 0.24, 0.30), "cursor": (1.0, 0.9, 0.4), "back": (0.08, 0.10, 0.14),
    "panel": (0.05, 0.06, 0.09),
}


# The sample's scene thumbnail atlas (data/sample/src/images.txt: label,
# columns, cell width and height): one cell a scene key, in key order.
THUMB_ATLAS = ("05_scene_thumbs", 27, 32, 18)


def atlas_asset():
    label, columns, w, h = THUMB_ATLAS
    chips = "".join("<Chip><Position><X>%d</X><Y>%d</Y></Position><Size><W>%d</W><H>%d</H></Size></Chip>"
                    % (i % columns * w, i // columns * h, w, h) for i in range(len(scene_keys())))
    return ("<ImageAssets><Asset><ChipList>%s</ChipList><Label>%s</Label><Path>%s.png</Path></Asset>"
            "</ImageAssets>" % (chips, label, label))


def image(name, x, y, w, h, colour=None):
    """A flat piece; white ones (lines, branches, icons) name no colour."""
    tint = COLOURS.get(colour or name)
    mul = "<MulColor><R>%g</R><G>%g</G><B>%g</B></MulColor>" % tint if tint else ""
    return node("ImageNode", name, x, y, w, h,
                extra=mul + "<ImageAssetLabel></ImageAssetLabel><NoTexture>true</NoTexture>")


def text(name, x, y, w, h, size=20):
    return ("<TextNode><Name>%s</Name><Position><X>%d</X><Y>%d</Y></Position><Size><W>%d</W><H>%d</H></Size>"
            "<Children/><FontName>DejaVuSans</FontName><FontSize>%d</FontSize><TextColorValue>FFFFFF</TextColorValue>"
            "</TextNode>" % (name, x, y, w, h, size))


def write_layout(small, icon_keys=None, atlas=False):
    max_day = 3 if small else 16
    groups = scene_groups(max_day)
    days = sorted({d for d, _, _ in groups})
    column_w = {d: CELL_W * PER_ROW for d in days}
    day_x, x = {}, MARGIN
    for d in range(17):
        day_x[d] = x
        x += column_w.get(d, CELL_W * PER_ROW if d <= max_day else 0)
    # The prologue's band on top, where the chart opens; a band is as deep as
    # its largest day of scenes (of the whole chart, so both sizes match).
    band_rows = [1, 1, 1]
    for _, r, indices in scene_groups(16):
        band_rows[BAND_OF_ROUTE[r]] = max(band_rows[BAND_OF_ROUTE[r]], (len(indices) + PER_ROW - 1) // PER_ROW)
    line_y, y = [], MARGIN
    for rows in band_rows:
        line_y.append(y)
        y += BAND_TOP + rows * CELL_H
    line_y.append(y)
    band_y = [line_y[BAND_OF_ROUTE[route]] + BAND_TOP for route in range(5)]
    width, height = x + MARGIN, y + MARGIN
    centre = {}
    buttons = []
    for d, r, indices in groups:
        for k, i in enumerate(indices):
            bx = day_x[d] + (k % PER_ROW) * CELL_W
            by = band_y[r] + (k // PER_ROW) * CELL_H
            key = "%02dday_%droute_%02d" % (d, r, i)
            centre[(d, r, i)] = (bx + BUTTON_W // 2, by + BUTTON_H // 2)
            thumb = (node("ImageNode", "img_thumb", 0, 0, BUTTON_W, BUTTON_H,
                          extra="<ImageAssetLabel>%s</ImageAssetLabel>" % THUMB_ATLAS[0])
                     if atlas else image("img_thumb", 0, 0, BUTTON_W, BUTTON_H))
            inner = ("<CollisionNode><Name>hit</Name><Size><W>%d</W><H>%d</H></Size></CollisionNode>" % (
                BUTTON_W, BUTTON_H) + thumb + image("img_close", 0, 0, BUTTON_W, BUTTON_H))
            if icon_keys is None or key in icon_keys:
                inner += node("WidgetNode", "icon", BUTTON_W - 16, 0, 16, 16, image("icon_koryaku", 0, 0, 16, 16))
            buttons.append(node("ButtonComponentNode", key, bx, by, BUTTON_W, BUTTON_H, inner,
                                "<TextName>none</TextName><CollisionName>hit</CollisionName>"))
    links = [name for name in chart_links(scene_groups(16))]
    branches = chart_branches(links)
    lines = []
    placed = {}
    for name in links:
        a = tuple(int(v) for v in (name[0:2], name[3], name[5:7]))
        b = tuple(int(v) for v in (name[8:10], name[11], name[13:15]))
        if a not in centre or b not in centre:
            continue
        (ax, ay), (bx, by) = centre[a], centre[b]
        if ay == by or abs(bx - ax) >= abs(by - ay):
            lines.append(image(name, min(ax, bx), (ay + by) // 2 - 1, max(abs(bx - ax), 4), 3, "line"))
        else:
            lines.append(image(name, (ax + bx) // 2 - 1, min(ay, by), 3, max(abs(by - ay), 4), "line"))
        placed.setdefault(name, (ax + BUTTON_W // 2, ay - 6))
    branch_nodes = []
    for n in range(BRANCH_MAX):
        link = next((row[0] for row in branches if n in (row[1], row[2]) and row[0] in placed), None)
        bx, by = placed[link] if link else (0, 0)
        branch_nodes.append(image("br%d" % n, bx, by, 6, 12, "branch"))
    # A day line opens its day's column; the one after the last day closes
    # the chart.
    day_lines = [image("day_line%d" % d, day_x[d] - 12, 0, 3, height, "guide")
                 for d in range(16) if d <= max_day + 1]
    route_lines = [image("route_line%d%d" % (d, r), day_x[d] - 12, line_y[r] - 2, column_w.get(d, 0), 3, "guide")
                   for d in range(16) if d <= max_day for r in range(4)]
    day_labels = [node("WidgetNode", "day%02d" % d, day_x[d], 10, 160, 30, text("txt_day", 0, 0, 160, 30))
                  for d in range(16) if d <= max_day]
    route_labels = [node("WidgetNode", label, 4, 0, 20, 120, image("face", 0, 0, 20, 120))
                    for label in ROUTE_LABELS]
    # Siblings draw in order: lines and branch pieces first, under the buttons.
    chart = "".join(lines + branch_nodes + buttons)
    content = (node("WidgetNode", "flowchart", 0, 0, width, height,
                                node("WidgetNode", "scroll_dummy", 0, 0, 4, 4)) +
               node("WidgetNode", "flw_main", 0, 0, width, height,
                    node("WidgetNode", "flw_data", 0, 0, width, height, chart) + "".join(day_lines + route_lines)) +
               node("WidgetNode", "day_text", 0, 0, width, height, "".join(day_labels)) +
               node("WidgetNode", "route", 0, 0, width, height, "".join(route_labels)))
    scroll = ("<ScrollviewComponentNode><Name>slv_flowchart</Name><Position><X>0</X><Y>0</Y></Position>"
              "<Size><W>1280</W><H>600</H></Size><Children>%s"
              "<CollisionNode><Name>hit</Name><Size><W>1280</W><H>600</H></Size></CollisionNode></Children>"
              "<ViewName>view</ViewName><CollisionName>hit</CollisionName></ScrollviewComponentNode>"
              % node("ComponentNode", "view", 0, 0, width, height, content))
    # The current scene's picture (its cell of the atlas), title and summary.
    info_thumb = (node("ImageNode", "img_thumb", 10, 10, 160, 90,
                       extra="<ImageAssetLabel>%s</ImageAssetLabel>" % THUMB_ATLAS[0])
                  if atlas else image("img_thumb", 10, 10, 160, 90))
    info = node("WidgetNode", "menu_info", 0, 600, 1280, 120,
                image("panel", 0, 0, 1280, 120, "panel") +
                node("WidgetNode", "info", 0, 0, 1280, 120,
                     info_thumb + text("txt_title", 190, 10, 700, 40) + text("txt_msg", 190, 58, 1060, 56, 18)))
    # The cursor frames the current scene: drawn at half the chart's scale,
    # so its pieces are twice the button's size (8 units around it); its
    # marker and the status mark keep their size on screen.
    frame_w, frame_h = (BUTTON_W + 16) * 2, (BUTTON_H + 16) * 2
    edges = "".join(image(name, x, y, w, h, "cursor") for name, x, y, w, h in (
        ("edge_top", -16, -16, frame_w, 10), ("edge_bottom", -16, frame_h - 26, frame_w, 10),
        ("edge_left", -16, -16, 10, frame_h), ("edge_right", frame_w - 26, -16, 10, frame_h)))
    focus = node("WidgetNode", "focus_win", 0, 0, frame_w, frame_h,
                 node("WidgetNode", "focus_win", 0, 0, frame_w, frame_h, edges) +
                 image("cursor", -36, -36, 32, 32) +
                 node("WidgetNode", "icon_wn", frame_w - 40, -40, 40, 40, image("icon_koryaku", 0, 0, 40, 40)))
    back = node("WidgetNode", "menu_back", 0, 0, 1280, 720, image("face", 0, 0, 1280, 720, "back"))
    zoom_keys = ("<TextNode><Name>txt_zoom</Name><Position><X>0</X><Y>0</Y></Position><Size><W>300</W>"
                 "<H>30</H></Size><Children/><FontName>DejaVuSans</FontName><FontSize>20</FontSize>"
                 "<TextColorValue>C0C8D8</TextColorValue><BindDirect>m_flow_zoom</BindDirect>"
                 "<DummyText>zoom</DummyText></TextNode>")
    signal = node("WidgetNode", "menu_signal", 960, 610, 300, 30, zoom_keys)
    # "menu_back" is hidden while the chart is shown; "bg" stays under it.
    bg = image("bg", 0, 0, 1280, 720, "back")
    root = node("WidgetNode", "menu_root", 0, 0, 1280, 720, bg + back + scroll + info + focus + signal)
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Written by tools/mkflowchart/mkflowchart.py%s; do not edit. -->\n"
            "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>720</ResolutionHeight>%s"
            "<Widgets>%s</Widgets></Layer>\n" % (" --small" if small else "", atlas_asset() if atlas else "", root))


def write_layouts(folder, small=False, icon_keys=None, atlas=False):
    """The two chart layouts into `folder` (the sample's writer calls this).
    With `icon_keys`, only those scenes' buttons carry the status icon; with
    `atlas`, an open scene shows its cell of the thumbnail atlas."""
    body = write_layout(small, icon_keys, atlas)
    for name in ("flowchart", "f_flowchart"):
        with open(os.path.join(folder, name + ".gut"), "w", encoding="utf-8") as f:
            f.write(body)


# Rows of this status or above show no status icon on the chart.
ICON_STATUS_LIMIT = 23


def icon_keys(text):
    """The scene keys of `text` (a TIMELINE_DATA source) whose rows show a
    status icon: only their buttons need one, which keeps the sample small."""
    lines = text.splitlines()
    columns = [field.split("=")[0] for field in lines[0].split("::")]
    label, status = columns.index("label"), columns.index("status")
    rows = [line.split("::") for line in lines[1:] if line.strip()]
    return {row[label] for row in rows if len(row) > status and row[status].lstrip("-").isdigit()
            and int(row[status]) < ICON_STATUS_LIMIT}


# The story's routes by number, as a scene key ("DDday_Rroute_II") counts them.
ROUTE_NAMES = ["Kestle", "Yunn", "Pelora", "Prologue", "Epilogue"]


def scene_title(key):
    """The title a reader sees for the scene `key`: its route, day and scene."""
    day, route, index = int(key[0:2]), int(key[6]), int(key[-2:])
    return "%s, day %d, scene %d" % (ROUTE_NAMES[route], day, index)


def timeline_rows(text):
    """`text` (a TIMELINE_DATA source) with a row for every scene key it
    lacks: status 30 (no status icon), titled by its route, day and scene."""
    rows = [line.split("::") for line in text.splitlines()[1:] if line.strip()]
    labels = {row[1] for row in rows if len(row) > 1}
    next_id = max((int(row[0]) for row in rows if row[0].isdigit()), default=0) + 1
    extra = []
    for key in scene_keys():
        if key not in labels:
            extra.append("%d::%s::flowchart_%s::::::::::%s::%s::30::" % (next_id, key, key, scene_title(key), key[6]))
            next_id += 1
    return text.rstrip("\n") + "\n" + "".join(line + "\n" for line in extra)


def main(args):
    if len(args) == 2 and args[0] in ("--source", "--check"):
        path, body = write_source(args[1])
        if args[0] == "--check":
            with open(path, encoding="utf-8") as f:
                return 0 if f.read() == body else 1
        with open(path, "w", encoding="utf-8") as f:
            f.write(body)
        return 0
    if len(args) in (2, 3) and args[0] == "--layout" and args[2:] in ([], ["--small"]):
        write_layouts(args[1], args[2:] == ["--small"])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
