"""The story's text sources: scripts, flow files, the KAG configuration and
the game's tables.

src/kag/ holds the scripts (*.ks), flow files (*.fcf) and configuration
(*.json). Scripts lie loose where the player reads story files
(data/root/data/kag/); flow files both there, where the flow tracker asks
for them, and in the resource root beside the configuration.
src/epk/ holds one table a NAME.txt (its header line, then a row a line);
mkepk seals each as data/root/data/epk/NAME.epk. src/epk/script_text/ holds
one scenario's script text a SCENARIO.txt (the scenario's name without
".ks"), sealed under the pack name the player derives from that name.
src/dravel_epk/ holds the engine's own tables the same way, sealed into
data/.dravel/epk/; a language's variant of one, under locale/CODE/, is
sealed into data/.dravel/locale/CODE/epk/.
"""
import hashlib
import json
import os
import shutil

from recipes import RESOURCE_ROOT, run

SCRIPT_TEXT_FOLDER = "script_text"
LOOSE_SCRIPT_FOLDER = os.path.join("data", "root", "data", "kag")
EPK_FOLDER = os.path.join("data", "root", "data", "epk")
# The engine's own tables (the system string table), read from ".dravel/epk";
# a language's variant of a table from ".dravel/locale/CODE/epk".
ENGINE_EPK_FOLDER = os.path.join("data", ".dravel", "epk")
ENGINE_LOCALE_FOLDER = os.path.join("data", ".dravel", "locale")
LOCALE_SOURCES = "locale"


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


def script_text_pack_name(scenario):
    """The player's pack name of a scenario's script text: the MD5 digest of
    the name as one big-endian number, in 26 base-32 digits."""
    number = int.from_bytes(hashlib.md5(scenario.encode("utf-8")).digest(), "big")
    digits = "0123456789abcdefghijklmnopqrstuv"
    name = ""
    for _ in range(26):
        name = digits[number & 31] + name
        number >>= 5
    return name


def _seal_jobs(sources, folder, mkepk, pack_name):
    return [lambda name=name: run([mkepk, os.path.join(sources, name),
                                   os.path.join(folder, pack_name(name[: -len(".txt")]) + ".epk")])
            for name in sorted(os.listdir(sources)) if name.endswith(".txt")]


def engine_table_jobs(table_sources, out, mkepk):
    """One job an engine table and one a language variant of it (a
    locale/CODE/NAME.txt of the sources)."""
    if not os.path.isdir(table_sources):
        return []
    folder = os.path.join(out, ENGINE_EPK_FOLDER)
    os.makedirs(folder, exist_ok=True)
    jobs = _seal_jobs(table_sources, folder, mkepk, lambda name: name)
    locales = os.path.join(table_sources, LOCALE_SOURCES)
    for code in sorted(os.listdir(locales)) if os.path.isdir(locales) else []:
        variant = os.path.join(out, ENGINE_LOCALE_FOLDER, code, "epk")
        os.makedirs(variant, exist_ok=True)
        jobs += _seal_jobs(os.path.join(locales, code), variant, mkepk, lambda name: name)
    return jobs


def table_jobs(table_sources, out, mkepk):
    """One job a table: sealing is independent of everything else."""
    if not os.path.isdir(table_sources):
        return []
    folder = os.path.join(out, EPK_FOLDER)
    os.makedirs(folder, exist_ok=True)
    jobs = _seal_jobs(table_sources, folder, mkepk, lambda name: name)
    script_texts = os.path.join(table_sources, SCRIPT_TEXT_FOLDER)
    if os.path.isdir(script_texts):
        jobs += _seal_jobs(script_texts, folder, mkepk, script_text_pack_name)
    return jobs


# The settings' voice rows: one a speaker of the KAG configuration's cast
# ("charactors", speaker 1 on), then the row of every other speaker, 27.
VOICE_ROW_KEY = "m_cnf_cv_%02d"
OTHER_SPEAKER = 27
OTHER_SPEAKERS_NAME = "Others"


def voice_rows(table, configuration):
    """The UI string source `table` with a voice row's name for each speaker
    of the cast in `configuration` (the KAG configuration's text), their
    names the cast's own: the cast is the one place the story's speakers are
    named. A table that names a voice row itself is refused."""
    cast = json.loads(configuration)["charactors"]
    if len(cast) >= OTHER_SPEAKER:
        raise ValueError(f"a cast of {len(cast)} leaves no row for the other speakers")
    lines = table.rstrip("\n").split("\n")
    keys = [line.split("::")[1] for line in lines[1:] if "::" in line]
    if any(key.startswith(VOICE_ROW_KEY[:-4]) for key in keys):
        raise ValueError("the voice rows' names come from the cast, not the table")
    next_id = max(int(line.split("::")[0]) for line in lines[1:] if line.split("::")[0].isdigit()) + 1
    names = [(number + 1, name[:1].upper() + name[1:]) for number, name in enumerate(cast)]
    names.append((OTHER_SPEAKER, OTHER_SPEAKERS_NAME))
    rows = [f"{next_id + i}::{VOICE_ROW_KEY % speaker}::{name}::" for i, (speaker, name) in enumerate(names)]
    return "\n".join(lines + rows) + "\n"
