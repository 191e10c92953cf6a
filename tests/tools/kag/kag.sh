#!/bin/sh
# The KAG stage from the command line: a compile-time stage with its two base
# layers and the fore layers 0 and 1, and the free codes after them.
# usage: kag.sh DVTOOL
set -u
dvtool=$(realpath "$1")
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

for args in "" "stage extra" "stages" "colorkey"; do
  "$dvtool" kag $args >/dev/null 2>&1
  expect "kag $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
