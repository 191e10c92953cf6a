"""Cuts one font down to a list of code points and renames it.

Run by fontforge, not by Python itself:
  fontforge -quiet -lang=py -script cut_font.py OUT FAMILY CODES SOURCE [FALLBACK...]

CODES is a file of hexadecimal code points, blank-separated; "T=S" keeps T
with the glyph of S (a glyph made from another character). A SOURCE or
FALLBACK is "PATH" or "PATH#FACE" (a face of a collection). Code points the
source lacks, and the characters glyphs are made from, are taken from the
fallbacks in order, scaled to the source's em. The result keeps the source's copyright and licence names; every other
name becomes FAMILY, as the licences ask of changed fonts. Time stamps come
from SOURCE_DATE_EPOCH (the caller sets it) so two runs write the same bytes.
"""
import os
import sys

import fontforge

# Name-table entries kept from the source; the rest name the original font.
KEPT_NAMES = ("Copyright", "License", "License URL")


def open_face(face_ref):
    path, _, face = face_ref.partition("#")
    font = fontforge.open(f"{path}({face})" if face else path)
    if font.is_cid:
        font.cidFlatten()
    return font


def codes_of(glyph):
    """The code points a glyph is mapped to: its own and its alternates (a
    collection face maps one glyph to several)."""
    codes = {glyph.unicode} if glyph.unicode >= 0 else set()
    codes.update(alternate[0] for alternate in glyph.altuni or ())
    return codes


def glyphs_for(font, codes):
    """The names of the glyphs mapped to any of `codes`, and the code points
    they cover."""
    names, held = [], set()
    for glyph in font.glyphs():
        covered = codes_of(glyph) & codes
        if covered:
            names.append(glyph.glyphname)
            held |= covered
    return names, held


def keep_only(font, codes):
    """Empties every glyph but .notdef and those of `codes` (emptied glyphs
    are not written); returns the code points the font held. Clearing a
    selection is quick where removing glyphs one by one from a large
    collection face takes minutes."""
    names, held = glyphs_for(font, codes)
    font.selection.none()
    for name in names + [".notdef"]:
        font.selection.select(("more",), name)
    font.selection.invert()
    font.clear()
    # Substitutions and positions between glyphs that are gone.
    for lookup in font.gsub_lookups + font.gpos_lookups:
        font.removeLookup(lookup)
    return held


def paste_glyph(font, face, source, target):
    face.selection.select(("unicode",), source)
    face.copy()
    font.createChar(target)
    font.selection.select(("unicode",), target)
    font.paste()


def make_in_place(font, made):
    """Gives each target of `made` ({target: source}) whose source the font
    holds that glyph, before the font is cut; returns the targets made."""
    held = glyphs_for(font, set(made.values()))[1]
    done = {target for target, source in made.items() if source in held}
    for target in sorted(done):
        paste_glyph(font, font, made[target], target)
    return done


def copy_from_face(font, face_ref, wanted):
    """Pastes into `font`, scaled to its em, the glyph of each source the
    face holds of `wanted` ({target: source}); returns the targets."""
    face = open_face(face_ref)
    held = glyphs_for(face, set(wanted.values()))[1]
    face.em = font.em
    pasted = {target for target, source in wanted.items() if source in held}
    for target in sorted(pasted):
        paste_glyph(font, face, wanted[target], target)
    face.close()
    return pasted


def rename(font, family):
    kept = tuple(entry for entry in font.sfnt_names if entry[1] in KEPT_NAMES)
    font.sfnt_names = kept
    font.fontname = family.replace(" ", "") + "-Regular"
    font.familyname = family
    font.fullname = family + " Regular"
    font.weight = "Regular"
    font.appendSFNTName("English (US)", "Family", family)
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "UniqueID", font.fontname)


def main(argv):
    out, family, codes_path, source, *fallbacks = argv
    with open(codes_path, encoding="ascii") as handle:
        pairs = [word.partition("=") for word in handle.read().split()]
    made = {int(target, 16): int(source, 16) for target, _, source in pairs if source}
    codes = {int(target, 16) for target, _, source in pairs if not source}
    font = open_face(source)
    made_here = make_in_place(font, made)
    missing = codes - keep_only(font, codes | made_here)
    wanted = {code: code for code in missing}
    wanted.update((target, made[target]) for target in made.keys() - made_here)
    for face_ref in fallbacks:
        if wanted:
            for target in copy_from_face(font, face_ref, wanted):
                del wanted[target]
    missing = set(wanted)
    rename(font, family)
    font.generate(out, flags=("opentype", "omit-instructions", "no-FFTM-table"))
    if missing:
        listed = " ".join(f"U+{code:04X}" for code in sorted(missing))
        sys.stderr.write(f"cut_font: {os.path.basename(out)} has no glyph for {listed}\n")


main(sys.argv[1:])
