#!/bin/sh
# The text configuration from the command line: the built-in font and window
# tables without a file, and what a file's "textSize_px" and "lineHeight_px"
# make of the jp main style, every other record unchanged.
# usage: kag_text_config.sh DVTOOL FIXTURES
set -u
dvtool=$(realpath "$1")
fixtures=$(realpath "$2")
. "$(dirname "$0")/../check.sh"

builtin=$("$dvtool" kag textconfig 2>/dev/null)
expect "kag textconfig" "jp main mainfam_serif.otf 30 14 0 0 1.13 0.5 0
jp bonus mainfam_sans.otf 30 14 0 0 1.13 0.5 0
jp interlude - 0 0 0 0 0 0 0
ck main zh_serif.ttf 30 14 0 0 1.13 0.5 0
ck bonus - 30 14 0 0 1.13 0.5 0
ck interlude - 0 0 0 0 0 0 0
us main latin_sans.otf 30 14 0 0 1.13 0.5 0
us bonus - 26 12 0 0 1.13 0.5 0
us interlude - 0 0 0 0 0 0 0
4:3 jp scenario 112 40 20 110 28 0
4:3 jp interlude 0 40 20 110 28 0
4:3 jp bonus 350 90 140 110 25 0
4:3 jp shrine 380 10 110 130 25 0
4:3 ck scenario 112 40 20 110 28 0
4:3 ck interlude 0 40 20 110 28 0
4:3 ck bonus 350 90 140 110 25 0
4:3 ck shrine 380 10 110 130 25 0
4:3 us scenario 112 40 20 110 500 0
4:3 us interlude 0 40 20 110 48 0
4:3 us bonus 350 90 140 110 500 0
4:3 us shrine 380 10 110 130 25 0
16:9 jp scenario 0 0 100 280 28 0
16:9 jp interlude 0 0 100 280 28 0
16:9 jp bonus 350 90 140 130 25 0
16:9 jp shrine 380 10 110 130 25 0
16:9 ck scenario 0 0 100 280 28 0
16:9 ck interlude 0 0 100 280 28 0
16:9 ck bonus 350 90 140 130 25 0
16:9 ck shrine 380 10 110 130 25 0
16:9 us scenario 0 0 100 95 500 0.9
16:9 us interlude 0 0 100 95 500 0.9
16:9 us bonus 350 17 110 73 500 0.9
16:9 us shrine 380 10 110 130 25 0.9
italic 0.4 0.14054" "$builtin"

expect "kag textconfig size60.json" \
  "$(printf '%s\n' "$builtin" | sed 's/^jp main .*/jp main mainfam_serif.otf 40 40 60 60 1.13 0.5 0/')" \
  "$("$dvtool" kag textconfig "$fixtures/kag/textconfig/size60.json" 2>/dev/null)"

[ "$failures" -eq 0 ]
