"""Cuts one font down to a list of code points and renames it.

Run by fontforge, not by Python itself:
  fontforge -quiet -lang=py -script cut_font.py OUT FAMILY CODES SOURCE [FALLBACK...]

CODES is a file of hexadecimal code points, blank-separated. A SOURCE or
FALLBACK is "PATH" or "PATH#FACE" (a face of a collection). Code points the
source lacks are taken from the fallbacks in order, scaled to the source's
em. The result keeps the source's copyright and licence names; every other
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


def copy_from_fallback(font, face_ref, wanted):
    """Pastes the glyphs of `wanted` that the fallback holds into `font`,
    scaled to its em; returns their code points."""
    fallback = open_face(face_ref)
    held = glyphs_for(fallback, wanted)[1]
    fallback.em = font.em
    for code in sorted(held):
        fallback.selection.select(("unicode",), code)
        fallback.copy()
        font.createChar(code)
        font.selection.select(("unicode",), code)
        font.paste()
    fallback.close()
    return held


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
        codes = {int(word, 16) for word in handle.read().split()}
    font = open_face(source)
    missing = codes - keep_only(font, codes)
    for face_ref in fallbacks:
        if missing:
            missing -= copy_from_fallback(font, face_ref, missing)
    rename(font, family)
    font.generate(out, flags=("opentype", "omit-instructions", "no-FFTM-table"))
    if missing:
        listed = " ".join(f"U+{code:04X}" for code in sorted(missing))
        sys.stderr.write(f"cut_font: {os.path.basename(out)} has no glyph for {listed}\n")


main(sys.argv[1:])
