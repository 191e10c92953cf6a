#!/usr/bin/env bash
# Usage: special_glyphs.sh SAMPLE
# The sample's special-glyph font draws the code point each special-glyph
# tag writes as the character the tag names ([heart] U+21BA a heart, not the
# arrow that stands there in the fonts it is cut from), and the text layer's
# dash and box as a dash and a box. Each code point is drawn from the
# sample's font and its character from the source font, by ImageMagick at one
# size, and the two pictures compared: at most 60 pixels may differ by half
# their grey (the sample's font drops the source's hinting, which moves an
# edge by a pixel here and there; two different letters, such as a and o
# with umlaut, differ in more than 300).
set -u
sample=$1
. "$(dirname "$0")/../tools/check.sh"

font=$sample/data/root/data/tolvan/release/root/resident/gui/font/zym_ori.ttf
source=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
convert=$(command -v convert-im6.q16 || command -v convert)
[ -s "$font" ] || fail "no $font"
[ -s "$source" ] || fail "no $source (fonts-dejavu-core)"

# draw FONT CODE OUT: the character CODE (hexadecimal) in FONT, black on white.
draw() {
  "$convert" -size 96x96 xc:white -font "$1" -pointsize 64 -fill black -annotate +8+72 "$(printf "\\u$2")" "$3"
}

# TAG CODE CHARACTER
while read -r tag code character; do
  draw "$font" "$code" "$work/got.png" && draw "$source" "$character" "$work/want.png" ||
    { fail "$tag: ImageMagick cannot draw U+$code"; continue; }
  differing=$(compare -fuzz 50% -metric AE "$work/got.png" "$work/want.png" null: 2>&1)
  [ "$differing" -le 60 ] 2>/dev/null || fail "$tag: U+$code is not drawn as U+$character ($differing pixels differ)"
done <<'END'
heart 21BA 2665
humming 21E5 266A
arrowright 2134 2192
aacute 2136 00E1
szlig 20AA 00DF
XAuml 20A6 00C4
XOuml 20A8 00D6
XUuml 20A9 00DC
auml 21E0 00E4
ouml 21E2 00F6
uuml 21E4 00FC
szligck 2130 00DF
aumlck 2131 00E4
oumlck 2132 00F6
uumlck 2133 00FC
dash 21AC 2014
box 21A0 25A0
END

[ "$failures" -eq 0 ]
