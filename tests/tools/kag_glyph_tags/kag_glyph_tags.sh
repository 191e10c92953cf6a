#!/usr/bin/env bash
# Usage: kag_glyph_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays glyphs.ks of the text case with `dvtool kag glyphs`:
# [font color=ff8000][velqa][line4][wacky len=7][block len=3][line] puts the
# arrow glyph, an em dash four cells wide, the fallback glyph of "wacky" and
# a black square three cells wide, all in the colour word 0x80ff; the bare
# [line] has no width and puts nothing.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/text" "$work/text" ||
  fail "text: mkkagdata exited $?"

if "$dvtool" kag glyphs --data "$work/text" glyphs.ks >"$work/glyphs" 2>"$work/glyphs.log"; then
  expect "glyphs.ks" "U+21B5 w1 c80ff|U+2014 w4 c80ff|U+21BB w1 c80ff|U+25A0 w3 c80ff|" \
    "$(tr '\n' '|' <"$work/glyphs")"
else
  fail "glyphs.ks: dvtool exited $? ($(tail -n 3 "$work/glyphs.log"))"
fi

# An output option of "run" is refused rather than mixed into the list.
status=0
"$dvtool" kag glyphs --data "$work/text" --trace glyphs.ks >/dev/null 2>&1 || status=$?
expect "glyphs --trace exit status" 2 "$status"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag glyph tags: all checks passed"
