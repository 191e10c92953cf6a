#!/usr/bin/env python3
"""Every layout the game's frames load is in the sample's GUI root and loads.

usage: layouts_load.py DVTOOL SAMPLE_DIR

For each layout name a frame loads: `dvtool guimenu --open` opens its menu
file, and `dvtool gui tree` loads its layer with no line on stderr but the
GUI manager's own (an element the GUI does not know, a file it cannot read
or a node out of range each log a line), holding the root node the game
finds it by and the nodes the memory scene's menus and the blurred
background read by name; its menu file names a draw section the player
draws (a menu of another section opens and is never seen). The empty-slot pictures of the save and load
layouts decode as 480x270 textures of the GUI root.

The game reads its layers from "layers_cm" (the layer suffix "_cm"); dvtool
reads "layers", so the check looks at the root through a folder of links.
"""
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache files in the source tree
from gui_layout_load import load_layout, report, run  # noqa: E402

GUI_ROOT = os.path.join("data", "root", "data", "tolvan", "release", "root", "resident", "gui")

# The layouts the frames load by name: the title's (the gallery's pages
# among them), the story's resident ones and its function menus, the memory
# scene's, the staff rolls and the system messages'.
TITLE = ["title", "loadgame", "flowchart", "music", "library", "scenario", "commenubg", "config", "gallery",
         "endinglist", "picture", "movie", "talvek", "weapon", "dialog"]
STORY = ["story", "play", "dialog", "select", "f_commenubg", "storymenu", "history"]
STORY_MENUS = ["f_savegame", "f_loadgame", "f_flowchart", "f_talvek", "f_weapon", "f_config", "f_keyguide"]
MEMORY = ["memory", "ending", "movie", "brummel"]
ENDING = [f"endroll{index}" for index in range(6)]
SYSTEM_MESSAGES = ["sysmessage"]
LAYOUTS = sorted(set(TITLE + STORY + STORY_MENUS + MEMORY + ENDING + SYSTEM_MESSAGES))

# The root node the frames and menus look a layout up by: "menu_root", but
# for the system messages' own, the menus' blurred background, the
# configuration's basic page and the history.
ROOT_NODES = {"sysmessage": "sysmessage", "f_commenubg": "menu_bg", "config": "menu_basic", "f_config": "menu_basic",
              "history": "menu_history"}
# Nodes the memory scene's menus, the blurred background and the
# configuration answer to by name.
CONFIG_NODES = ["basic_st", "menu_detail", "menu_back", "btnset_txtspd", "btnset_language", "btnset_reso", "txt_reso",
                "preview_text1", "preview_text2", "txt_preview1", "cv_01", "cv_27"]
NAMED_NODES = {
    "f_commenubg": ["img_capture"],
    "config": CONFIG_NODES,
    "f_config": CONFIG_NODES,
    "memory": ["jmp_prologue", "to_back"],
    "brummel": ["t_button", "reward01", "reward02", "reward03", "reward_final"],
    "history": ["lst_history", "txt_log", "voice"],
}

# The GUI sections the root frame draws; section 1 it never draws.
DRAWN_SECTIONS = {-1, 0, 2, 3, 4}
SECTION = re.compile(r"<section>\s*(-?\d+)\s*</section>")
LAYER = re.compile(r"<layer>\s*([^<\s]+)\s*</layer>")

EMPTY_SLOT_PICTURES = ["05_nodata_00a.png", "05_nodata_01a.png", "05_nodata_02a.png"]
SLOT_PICTURE_SIZE = "480x270"

def linked_root(folder, gui_root):
    """A GUI root whose "layers" are the game's "layers_cm"."""
    for name, target in (("frame", "frame"), ("layers", "layers_cm"), ("textures", "textures"),
                         ("components", "components")):
        os.symlink(os.path.join(gui_root, target), os.path.join(folder, name))
    return folder


def read_menu_file(root, name):
    """The menu file's text, or None without one."""
    try:
        with open(os.path.join(root, "frame", name + ".xml"), encoding="utf-8") as menu:
            return menu.read()
    except OSError:
        return None


def check_section(text, name):
    if text is None:
        return [f"{name}: no menu file"]
    found = SECTION.search(text)
    # Without the element the menu draws in section 0.
    section = int(found.group(1)) if found else 0
    return [] if section in DRAWN_SECTIONS else [f"{name}: draw section {section} is never drawn"]


def check_layout(dvtool, root, name):
    """The failures of one layout, each a line."""
    text = read_menu_file(root, name)
    # A menu may show another menu's layer (the story's companions show the
    # gallery's).
    layer = LAYER.search(text) if text is not None else None
    failures, nodes = load_layout(dvtool, root, name, layer.group(1) if layer else None)
    failures += check_section(text, name)
    if not nodes:
        return failures
    wanted = [ROOT_NODES.get(name, "menu_root")] + NAMED_NODES.get(name, [])
    missing = [node for node in wanted if node not in nodes]
    if missing:
        failures.append(f"{name}: no node {', '.join(missing)}")
    return failures


def check_picture(dvtool, root, name):
    loaded = run([dvtool, "gui", "texture", "--root", root, name])
    words = loaded.stdout.split()
    if loaded.returncode != 0 or not words or words[-1] != SLOT_PICTURE_SIZE:
        return [f"{name}: not a {SLOT_PICTURE_SIZE} texture (exit {loaded.returncode}): {loaded.stdout.strip()}"]
    return []


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dvtool, sample = args
    with tempfile.TemporaryDirectory(prefix="layouts-") as folder:
        root = linked_root(folder, os.path.abspath(os.path.join(sample, GUI_ROOT)))
        failures = [line for name in LAYOUTS for line in check_layout(dvtool, root, name)]
        failures += [line for name in EMPTY_SLOT_PICTURES for line in check_picture(dvtool, root, name)]
    return report(failures, f"layouts: {len(LAYOUTS)} checked, pictures: {len(EMPTY_SLOT_PICTURES)}, "
                            f"failures: {len(failures)}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
