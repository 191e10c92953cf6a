"""The sample's sounds and movie from media.txt, written by the project's
mkfcd and mkogv (both write fixed stream serials and no dates), and the
text files beside them (a movie's subtitle cues) copied from media/."""
import os
import re
import shutil

from recipes import ENGINE_MOVIE_FOLDER, ENGINE_ROOT_FOLDER, ENGINE_SOUND_FOLDER, RecipeError, lines_of, place_of, plain_name, run, staging_folder

WRITERS = ("mkfcd", "mkogv")
# Copies a text file of the media/ folder beside media.txt.
COPY = "copy"
# Loose places: the engine's sounds, the movies the root frame plays and the
# logo movie.
LOOSE = {"engine": ENGINE_SOUND_FOLDER, "opv": ENGINE_MOVIE_FOLDER, "root": ENGINE_ROOT_FOLDER}
NUMBER_RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")


def expand(name, where):
    """'se{083..085}.fcd' is se083.fcd, se084.fcd and se085.fcd."""
    found = NUMBER_RANGE.search(name)
    if not found:
        return [name]
    first, last = found.group(1), found.group(2)
    if int(last) < int(first):
        raise RecipeError(f"{where}: the range {found.group(0)} runs backwards")
    return [name[:found.start()] + f"{number:0{len(first)}d}" + name[found.end():]
            for number in range(int(first), int(last) + 1)]


def media_jobs(recipe, staging, out, tools):
    """One callable a file; `tools` maps a writer's name to its path."""
    jobs = []
    for number, fields in lines_of(recipe):
        where = f"media.txt:{number}"
        if len(fields) < 3 or fields[0] not in WRITERS + (COPY,) or (fields[0] == COPY and len(fields) != 4):
            raise RecipeError(f"{where}: expected 'mkfcd|mkogv PLACE NAME[,COPY...] [OPTIONS]'"
                              " or 'copy PLACE NAME[,COPY...] SOURCE'")
        writer, place, names, options = fields[0], fields[1], fields[2].split(","), fields[3:]
        place_of(place, where, tuple(LOOSE))
        folder = os.path.join(out, LOOSE[place]) if place in LOOSE else staging_folder(staging, place)
        os.makedirs(folder, exist_ok=True)
        for name in expand(names[0], where):
            copies = [os.path.join(folder, plain_name(copy, where)) for copy in names[1:]]
            target = os.path.join(folder, plain_name(name, where))
            if writer == COPY:
                source = os.path.join(os.path.dirname(recipe), "media", plain_name(options[0], where))
                jobs.append(lambda s=source, t=target, c=copies: copy_text(s, t, c))
            else:
                jobs.append(lambda w=tools[writer], t=target, o=options, c=copies: write_media(w, t, o, c))
    return jobs


def copy_text(source, target, copies):
    for path in [target] + copies:
        shutil.copyfile(source, path)


def write_media(writer, target, options, copies):
    run([writer, target] + options)
    for copy in copies:
        shutil.copyfile(target, copy)
