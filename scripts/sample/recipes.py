"""What the sample's generators share: reading recipe lists, finding tools,
running them, and the places in the written sample."""
import os
import shutil
import subprocess

# Below the sample's root (the player's data directory).
RESOURCE_ROOT = os.path.join("data", "root", "data", "tolvan", "release", "root", "resident")
PACK_FOLDER = os.path.join("data", "pack")
ENGINE_SOUND_FOLDER = os.path.join("data", ".dravel", "sound", "se")
# The engine data root's own folder, where a release build's logo movie is.
ENGINE_ROOT_FOLDER = os.path.join("data", "root")
# Where the root frame plays movies from, loose, with their subtitle cues.
ENGINE_MOVIE_FOLDER = os.path.join("data", "root", "data", "opv")
# The engine's system files: its marks' and cursor's configurations and
# pictures ("root/system/..." below the engine data root).
ENGINE_SYSTEM_FOLDER = os.path.join("data", "root", "system")
# The engine's system GUI root: its dialogs' layouts and their fonts.
ENGINE_GUI_FOLDER = os.path.join("data", ".dravel", "gui")
ENGINE_FONT_FOLDER = os.path.join(ENGINE_GUI_FOLDER, "font")
FONT_FOLDER = os.path.join(RESOURCE_ROOT, "gui", "font")

# The loader reads packs of these names only.
PACKS = ("img", "fg", "voice", "etc")
# Loose files of the resource root.
RESIDENT = "resident"
# Textures of the GUI root, where its layouts' image assets find them.
GUI_TEXTURES = "gui"
# Loose files of the engine's system folder.
SYSTEM = "system"
# Textures of the engine's GUI root, where its system layouts find them.
ENGINE_GUI_TEXTURES = "dravel_gui"
GUI_TEXTURE_FOLDER = os.path.join("gui", "textures")


class RecipeError(Exception):
    pass


def lines_of(path, separator=None):
    """(number, fields) of each line that is neither blank nor a comment."""
    rows = []
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            text = line.strip()
            if text and not text.startswith("#"):
                fields = text.split(separator)
                rows.append((number, [field.strip() for field in fields] if separator else fields))
    return rows


def plain_name(name, where):
    """Names from the recipes become file names: no folders, no escapes."""
    if not name or "/" in name or "\\" in name or "\0" in name or name in (".", ".."):
        raise RecipeError(f"{where}: '{name}' is not a plain file name")
    return name


def name_in_folder(name, where):
    """A plain file name, or one folder and a plain file name ("50_weapon/
    sabre.webp"): no deeper folders, no empty parts, nothing absolute."""
    folder, separator, file = name.partition("/")
    if not separator:
        return plain_name(name, where)
    try:
        plain_name(folder, where)
        plain_name(file, where)
    except RecipeError:
        raise RecipeError(f"{where}: '{name}' is not a file name or one folder and a file name") from None
    return name


def place_of(place, where, extra=()):
    if place not in PACKS + extra:
        raise RecipeError(f"{where}: unknown place '{place}' (one of {', '.join(PACKS + extra)})")
    return place


def find_tool(name, bin_dir=None, alternatives=()):
    """The path of a tool: from `bin_dir` when given (the project's own
    tools), otherwise the first of `name` and `alternatives` on PATH."""
    if bin_dir:
        path = os.path.join(bin_dir, name)
        if os.access(path, os.X_OK):
            return path
        raise RecipeError(f"{name} not found in {bin_dir}")
    for candidate in (name,) + tuple(alternatives):
        path = shutil.which(candidate)
        if path:
            return path
    raise RecipeError(f"{name} not found on PATH (scripts/setup installs the packages)")


def run(command, env=None):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, check=False)
    if result.returncode != 0:
        detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RecipeError(f"{os.path.basename(command[0])} exited {result.returncode}: "
                          f"{' '.join(command[1:])}" + (f"\n  {detail[-1]}" if detail else ""))
    return result.stderr.decode("utf-8", "replace")


def staging_folder(staging, place):
    """Where files of `place` wait to be packed."""
    folder = os.path.join(staging, place)
    os.makedirs(folder, exist_ok=True)
    return folder
