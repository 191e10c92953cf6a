#!/usr/bin/env python3
"""Writes a player data folder for the player's checks from text sources.

usage: mkgamedata.py [--bin DIR] SRC OUT

SRC is a folder of text sources (tests/fixtures/game/<case>/):
  data/        copied to OUT/data/ as it stands: "dravel.config" (required),
               ".locale" and the root tree (root/...), e.g. the game's view
               definition root/data/tolvan/release/root/resident/tvnview.xml
  gui/         optional; the game's GUI root, written by mkguiroot to the
               resource root's gui/
  epk/         optional; every NAME.txt sealed by mkepk as
               OUT/data/root/data/epk/NAME.epk (subfolders kept)
  kag/         optional; a KAG data folder written by mkkagdata.py into OUT
  media.txt    optional; one generated media file a line: the writer (mkogv
               or mkfcd), the file's path under OUT, then the writer's
               options ('#' starts a comment line)

DIR holds the built tools mkguiroot, mkepk, mkfileinfo, mkogv and mkfcd
(default: found on PATH). OUT becomes the engine's data directory (boot_probe --data OUT).
"""
import os
import shutil
import subprocess
import sys

RESOURCE_ROOT = os.path.join("data", "root", "data", "tolvan", "release", "root", "resident")
EPK_FOLDER = os.path.join("data", "root", "data", "epk")
MKKAGDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mkkagdata", "mkkagdata.py")


class SourceError(Exception):
    pass


def tool(bin_dir, name):
    path = os.path.join(bin_dir, name) if bin_dir else shutil.which(name)
    if not path or not os.access(path, os.X_OK):
        raise SourceError(f"{name} not found" + (f" in {bin_dir}" if bin_dir else " on PATH"))
    return path


def run(command):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, check=False)
    if result.returncode != 0:
        raise SourceError(f"{os.path.basename(command[0])} exited {result.returncode}: {' '.join(command[1:])}")


def copy_data(src, out):
    data = os.path.join(src, "data")
    if not os.path.isfile(os.path.join(data, "dravel.config")):
        raise SourceError(f"{data}/dravel.config is missing")
    shutil.copytree(data, os.path.join(out, "data"), dirs_exist_ok=True)


def seal_tables(src, out, bin_dir):
    tables = os.path.join(src, "epk")
    if not os.path.isdir(tables):
        return
    mkepk = tool(bin_dir, "mkepk")
    for folder, _, files in os.walk(tables):
        for name in sorted(files):
            if not name.endswith(".txt"):
                continue
            relative = os.path.relpath(os.path.join(folder, name[: -len(".txt")] + ".epk"), tables)
            target = os.path.join(out, EPK_FOLDER, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            run([mkepk, os.path.join(folder, name), target])


def write_gui(src, out, bin_dir):
    gui = os.path.join(src, "gui")
    if os.path.isdir(gui):
        run([tool(bin_dir, "mkguiroot"), gui, os.path.join(out, RESOURCE_ROOT, "gui")])


def write_kag(src, out, bin_dir):
    kag = os.path.join(src, "kag")
    if os.path.isdir(kag):
        run([sys.executable, MKKAGDATA, "--mkfileinfo", tool(bin_dir, "mkfileinfo"), kag, out])


MEDIA_WRITERS = ("mkogv", "mkfcd")


def write_media(src, out, bin_dir):
    listing = os.path.join(src, "media.txt")
    if not os.path.isfile(listing):
        return
    with open(listing, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if len(words) < 2 or words[0] not in MEDIA_WRITERS:
                raise SourceError(f"{listing}:{number}: expected 'mkogv|mkfcd PATH [OPTIONS]'")
            path = os.path.normpath(words[1])
            if os.path.isabs(path) or path.split(os.sep)[0] == "..":
                raise SourceError(f"{listing}:{number}: {words[1]} leaves the output folder")
            target = os.path.join(out, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            run([tool(bin_dir, words[0]), target] + words[2:])


def main(argv):
    args = argv[1:]
    bin_dir = None
    if len(args) >= 2 and args[0] == "--bin":
        bin_dir, args = args[1], args[2:]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    src, out = args
    try:
        if not os.path.isdir(src):
            raise SourceError(f"{src} is not a folder")
        copy_data(src, out)
        write_gui(src, out, bin_dir)
        seal_tables(src, out, bin_dir)
        write_kag(src, out, bin_dir)
        write_media(src, out, bin_dir)
    except (SourceError, OSError) as error:
        sys.stderr.write(f"mkgamedata: {error}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
