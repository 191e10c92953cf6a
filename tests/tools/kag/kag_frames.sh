#!/bin/sh
# A layer's frames from the command line: a layer with a 50 ms lifetime at
# 16 ms frame steps lives three frames and is removed on the fourth; a
# falldown of 1600 ms starts g pieces in the (g + 1)-th 100 ms (14 + 23 in
# the fifteenth) and none in the first and last; a wrong option is a usage
# error.
# usage: kag_frames.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "kag layer-frames" "true true true false" \
  "$("$dvtool" kag layer-frames --delay 50 --step 16 --frames 4 2>/dev/null)"

expect "kag falldown" "0 1 2 3 4 5 6 7 8 9 10 11 12 13 37 0" \
  "$("$dvtool" kag falldown --duration 1600 --seed 1 2>/dev/null)"

"$dvtool" kag falldown --duration 1600 --sead 1 >/dev/null 2>&1
expect "kag falldown --sead exit" 2 "$?"

[ "$failures" -eq 0 ]
