"""The story's text sources: scripts, flow files, the KAG configuration and
the game's tables.

src/kag/ holds the scripts (*.ks), flow files (*.fcf) and configuration
(*.json). Scripts lie loose where the player reads story files
(data/root/data/kag/); flow files both there, where the flow tracker asks
for them, and in the resource root beside the configuration.
src/epk/ holds one table a NAME.txt (its header line, then a row a line);
mkepk seals each as data/root/data/epk/NAME.epk.
"""
import os
import shutil

from recipes import RESOURCE_ROOT, run

LOOSE_SCRIPT_FOLDER = os.path.join("data", "root", "data", "kag")
EPK_FOLDER = os.path.join("data", "root", "data", "epk")


def _copy(source, folder, name):
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(source, os.path.join(folder, name))


def write_story(kag_sources, out):
    if not os.path.isdir(kag_sources):
        return
    for name in sorted(os.listdir(kag_sources)):
        source = os.path.join(kag_sources, name)
        if name.endswith((".ks", ".fcf")):
            _copy(source, os.path.join(out, LOOSE_SCRIPT_FOLDER), name)
        if name.endswith((".fcf", ".json")):
            _copy(source, os.path.join(out, RESOURCE_ROOT), name)


def table_jobs(table_sources, out, mkepk):
    """One job a table: sealing is independent of everything else."""
    if not os.path.isdir(table_sources):
        return []
    folder = os.path.join(out, EPK_FOLDER)
    os.makedirs(folder, exist_ok=True)
    return [lambda name=name: run([mkepk, os.path.join(table_sources, name),
                                   os.path.join(folder, name[: -len(".txt")] + ".epk")])
            for name in sorted(os.listdir(table_sources)) if name.endswith(".txt")]
