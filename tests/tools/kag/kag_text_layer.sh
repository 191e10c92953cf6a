#!/bin/sh
# The scenario text layer's line breaking and special glyphs from the command
# line, on the textconfig fixture's data folder (its configuration and
# fixture fonts).
# usage: kag_text_layer.sh DVTOOL PYTHON MKKAGDATA MKFILEINFO CASE
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

"$2" "$3" --mkfileinfo "$4" "$5" "$work/data" >/dev/null || fail "mkkagdata $5"

layout() {  # layout LANG SCREEN REPEAT
  "$dvtool" text layout --data "$work/data" --screen "$2" --lang "$1" --repeat "$3" 2>/dev/null
}

# The jp 16:9 scenario window holds 28 characters a line: the 28th starts
# line 2, which then counts as full.
expect "layout 3042x29" "lines 27 2" "$(layout 0 1280x720 3042x29)"
expect "layout 3042x80" "lines 27 53" "$(layout 0 1920x1080 3042x80)"
"$dvtool" text layout --data "$work/data" --screen 1280x720 --repeat D800x3 >/dev/null 2>&1 \
  && fail "a surrogate code accepted"

# Special glyphs: the page text codes for the backlog and the glyph drawn;
# a repeat count past the builder's byte is clamped to 255 (28 x 9 + 3).
expect "putchar" "2014x12 page 21B4 21AE glyph 21AC
2014x18 page 21B4 21B4 glyph 21AC
25A0x12 page 21AB 21A5 glyph 21A0
266Ax1 page 266A glyph 21E5" \
  "$("$dvtool" text putchar --data "$work/data" 2014x12 2014x18 25A0x12 266Ax1 2>/dev/null)"
clamped=$("$dvtool" text putchar --data "$work/data" 2014x100000 2>/dev/null)
expect "putchar clamped" "29 21AE glyph 21AC" \
  "$(echo "$clamped" | awk '{ print NF - 4, $(NF - 2), $(NF - 1), $NF }')"

# Reveal time: three 16 ms frames a glyph at speed 35, inline tags none.
expect "duration" "480
480" "$("$dvtool" text duration --data "$work/data" --speed 35 0123456789 '01234[r]56789' 2>/dev/null)"

[ "$failures" -eq 0 ]
