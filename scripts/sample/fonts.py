"""The sample's fonts from fonts.txt, chars.txt and glyphs.txt: each cut by
fontforge (cut_font.py) to the listed characters, given the glyphs it makes
from other characters, and renamed, with the copyright files of the
packages they come from beside them."""
import os
import shutil
import sys

from recipes import FONT_FOLDER, RecipeError, lines_of, plain_name, run

CUT_FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cut_font.py")
COPYRIGHT = "/usr/share/doc/{package}/copyright"
# fontforge stamps the fonts' head table with this time instead of now.
FIXED_EPOCH = "0"


def code_range(field, where):
    """The code points of "U+XXXX" or "U+XXXX..U+YYYY"."""
    first, dots, last = field.partition("..")
    try:
        low = int(first[2:], 16) if first.startswith("U+") else -1
        high = int(last[2:], 16) if dots and last.startswith("U+") else (low if not dots else -1)
    except ValueError:
        low = high = -1
    if low < 0 or high < low:
        raise RecipeError(f"{where}: bad code point or range '{field}'")
    return range(low, high + 1)


def code_points(chars_file):
    """The code points of the character list (see its header)."""
    codes = set()
    for number, fields in lines_of(chars_file):
        for field in fields:
            if field.startswith("U+"):
                codes.update(code_range(field, f"chars.txt:{number}"))
            else:
                codes.update(ord(character) for character in field)
    return codes


def made_glyphs(glyphs_file):
    """{font file: {target: source}} of the glyph list (see its header)."""
    made = {}
    if not os.path.isfile(glyphs_file):
        return made
    for number, fields in lines_of(glyphs_file):
        where = f"glyphs.txt:{number}"
        if len(fields) != 3:
            raise RecipeError(f"{where}: expected FILE U+TARGET U+SOURCE")
        target, source = (code_range(field, where) for field in fields[1:])
        if len(target) != 1 or len(source) != 1:
            raise RecipeError(f"{where}: a target and a source are single code points")
        made.setdefault(fields[0], {})[target[0]] = source[0]
    return made


def scoped(codes, scope, where):
    if scope == "all":
        return codes
    kept = set()
    for field in scope.split():
        kept.update(code_range(field, where))
    return codes & kept


def font_jobs(recipe_folder, out, fontforge, scratch):
    """One callable a font; the copyright files are copied at once."""
    codes = code_points(os.path.join(recipe_folder, "chars.txt"))
    made = made_glyphs(os.path.join(recipe_folder, "glyphs.txt"))
    folder = os.path.join(out, FONT_FOLDER)
    os.makedirs(folder, exist_ok=True)
    environment = dict(os.environ, SOURCE_DATE_EPOCH=FIXED_EPOCH)
    jobs = []
    packages = set()
    for number, fields in lines_of(os.path.join(recipe_folder, "fonts.txt"), "|"):
        where = f"fonts.txt:{number}"
        if len(fields) < 5:
            raise RecipeError(f"{where}: expected FILE | FAMILY | PACKAGE | SCOPE | SOURCE | FALLBACK...")
        name, family, package, scope, sources = plain_name(fields[0], where), fields[1], fields[2], fields[3], fields[4:]
        for source in sources:
            if not os.path.isfile(source.partition("#")[0]):
                raise RecipeError(f"{where}: {source} is not installed ({package})")
        packages.add(package)
        kept = scoped(codes, scope, where)
        drawn_from = made.pop(name, {})
        outside = sorted(code for code in drawn_from if code not in kept)
        if outside:
            raise RecipeError(f"glyphs.txt: {name} does not keep U+{outside[0]:04X}")
        codes_file = os.path.join(scratch, name + ".codes")
        with open(codes_file, "w", encoding="ascii") as handle:
            handle.write(" ".join(f"{code:x}" + (f"={drawn_from[code]:x}" if code in drawn_from else "")
                                  for code in sorted(kept)))
        command = [fontforge, "-quiet", "-lang=py", "-script", CUT_FONT, os.path.join(folder, name), family,
                   codes_file] + sources
        jobs.append(lambda c=command: report_gaps(run(c, environment)))
    if made:
        raise RecipeError(f"glyphs.txt: {sorted(made)[0]} is not a font of fonts.txt")
    for package in sorted(packages):
        shutil.copyfile(COPYRIGHT.format(package=package), os.path.join(folder, f"{package}.copyright"))
    return jobs


def report_gaps(messages):
    """cut_font names the characters no source holds; they stay blank."""
    for line in messages.splitlines():
        if line.startswith("cut_font:"):
            print(f"make-sample: {line}", file=sys.stderr)
