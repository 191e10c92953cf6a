"""The sample's fonts from fonts.txt and chars.txt: each cut by fontforge
(cut_font.py) to the listed characters and renamed, with the copyright
files of the packages they come from beside them."""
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
        codes_file = os.path.join(scratch, name + ".codes")
        with open(codes_file, "w", encoding="ascii") as handle:
            handle.write(" ".join(f"{code:x}" for code in sorted(scoped(codes, scope, where))))
        command = [fontforge, "-quiet", "-lang=py", "-script", CUT_FONT, os.path.join(folder, name), family,
                   codes_file] + sources
        jobs.append(lambda c=command: report_gaps(run(c, environment)))
    for package in sorted(packages):
        shutil.copyfile(COPYRIGHT.format(package=package), os.path.join(folder, f"{package}.copyright"))
    return jobs


def report_gaps(messages):
    """cut_font names the characters no source holds; they stay blank."""
    for line in messages.splitlines():
        if line.startswith("cut_font:"):
            print(f"make-sample: {line}", file=sys.stderr)
