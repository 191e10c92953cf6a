#!/bin/sh
# The KAG stage from the command line: a compile-time stage with its two base
# layers and the fore layers 0 and 1, and the free codes after them; a coded
# layer placed in a 16:9 window and layers moved along straight and curved
# paths; then the script compiler: the spans of a script, the registry sizes, a warn line for
# a malformed script and the heap a generated 1 MB script keeps.
# usage: kag.sh DVTOOL MKSCRIPT
set -u
dvtool=$(realpath "$1")
mkscript=$(realpath "$2")
fixtures=$(dirname "$(realpath "$0")")/../../fixtures
. "$(dirname "$0")/../check.sh"

expect "kag stage" "base fore visible
base back hidden
0 fore visible
1 fore visible
free 2 3 4" "$("$dvtool" kag stage 2>/dev/null)"

# The colour condition key of each storage name: an empty pair gives the
# empty key, a name not beginning with i or o "none", and the key runs to
# the last ')'.
expect "kag colorkey" "night

none
a)b" "$("$dvtool" kag colorkey 'i_x-(night)' 'i_x-()' 'e_x-(a)' 'o_y-(a)b)' 2>/dev/null)"

# R is x 500 on the stage: centred on it in the 1600-wide content area
# (offset 160), standing 60 below the bottom as the image is not window-sized.
expect "kag place" "x 500 screen 660 60" "$("$dvtool" kag place R 1000x1080 1920x1080 2>/dev/null)"

expect "kag mover linear" "250 50 0 255 run
500 100 0 255 run
1000 200 0 255 end" "$("$dvtool" kag mover linear '(0,0,255)(100,0,255)(200,0,255)' --segment 500 --at 250,500,1000 2>/dev/null)"

# Power 2 eases the time: a quarter of the way at half time, the opacity
# following; two points make a straight spline.
expect "kag mover spline" "200 25 0 191 run
400 100 0 0 end" "$("$dvtool" kag mover spline '(0,0,255)(100,0,0)' --segment 400 --power 2 --at 200,400 2>/dev/null)"

expect "kag parse" "0 _label {__line__=0 label=page3}
1 _comment {__line__=1 text=note}
4 undefined {__line__=4 __undefined_tag__=iscript}
5 ld {__line__=5 a=1 pos=c storage=chr a}
6 undefined {__line__=6 __undefined_tag__=green}
7 _parseText {__line__=7 text=text[r]more}" "$("$dvtool" kag parse "$fixtures/kag/grammar/acceptance.ks" 2>/dev/null)"

expect "kag registry" "main 388 revert 21 textflow 13 storyflag 20 types 184" "$("$dvtool" kag registry 2>/dev/null)"

printf '*page0\n;c\n@tag x="abc\n' >"$work/bad.ks"
warning=$("$dvtool" kag parse "$work/bad.ks" 2>&1 >/dev/null | grep '\[warn\]')
case "$warning" in
  *"bad.ks:3:8: unterminated quoted value") ;;
  *) fail "kag parse bad.ks: no warn line ending 'bad.ks:3:8: unterminated quoted value', got '$warning'" ;;
esac

"$mkscript" --size 1MB --seed 1 --out "$work/s.ks" || fail "mkscript exit"
heap_x=$("$dvtool" kag compile --stats "$work/s.ks" 2>/dev/null | sed -n 's/.* heap_x \([0-9.]*\).*/\1/p')
awk -v x="$heap_x" 'BEGIN { exit !(x != "" && x + 0 <= 20) }' || fail "kag compile --stats: heap_x '$heap_x' above 20"

for args in "" "stage extra" "stages" "colorkey" "compile $work/s.ks" "place R 1000x1080" "mover linear (0,0,255) --at 5"; do
  "$dvtool" kag $args >/dev/null 2>&1
  expect "kag $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
