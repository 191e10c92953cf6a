#!/bin/sh
# The story text's glyph atlas, text cursor and blink level from the command
# line: the cell edge per pixel size, the page shape at full and half
# resolution, the cursor frame shown after a visible time and the blink level
# of pre-shown glyphs per phase.
# usage: kag_text_glyphs.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "text atlas --sizes" "cell 14 32
cell 21 64
cell 30 64
cell 45 64
cell 48 128" "$("$dvtool" text atlas --sizes 14,21,30,45,48 2>/dev/null)"
expect "text atlas --page" "page 30 1024x1024 cells 256 scale 1" "$("$dvtool" text atlas --page 30 2>/dev/null)"
expect "text atlas --image-scale" "page 30 1024x512 stored 512x256 cells 128 scale 2" \
  "$("$dvtool" text atlas --image-scale 0.5 --page 30 2>/dev/null)"

expect "text cursor line break" "frames 0 1 29" "$("$dvtool" text cursor --kind 0 --elapsed 0,33,989 2>/dev/null)"
expect "text cursor page break" "frames 0" "$("$dvtool" text cursor --kind 1 --elapsed 2376 2>/dev/null)"

# A kind other than the two is refused as a usage error.
"$dvtool" text cursor --kind 2 --elapsed 0 >/dev/null 2>&1
expect "text cursor --kind 2" "2" "$?"

# Pre-shown glyphs blink up to 105000 over the first half of the phase and
# down to 255 over the second.
expect "text blink" "52500 105000 255" "$("$dvtool" text blink 0.25 0.5 1.0 2>/dev/null)"

[ "$failures" -eq 0 ]
