#!/bin/sh
# The scenario clock from the command line: five 4 ms frames in fixed-step
# mode gather into one 1/60 s step on the fourth frame; wrong arguments are
# refused with the usage.
# usage: kag_clock.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

out=$("$dvtool" kag clock --fixed --dt 0.004 --frames 5 2>/dev/null)
expect "kag clock exit" 0 "$?"
expect "kag clock --fixed" "delta 0 0 0 16 0
stepped 0 0 0 1 0
time 604800000 604800000 604800000 604800016 604800016" "$out"

"$dvtool" kag clock --dt -1 --frames 5 >/dev/null 2>&1
expect "kag clock negative frame time" 2 "$?"

[ "$failures" -eq 0 ]
