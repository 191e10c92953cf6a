#!/usr/bin/env bash
# Usage: kag_story_interlude.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the interlude scripts of the corner case with `dvtool kag run
# --trace --trace-titles`: interlude.ks shows its entry title, blacks the
# stage out once the title is fully shown and waits in the inserted
# "_interlude_in" until the title has gone; the kestle route's day-3
# index-12 file's bare "interlude_out" shows the title "3-12-out". Without
# a play controller no title shows and the script goes straight on.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play NAME SCRIPT [OPTION...]: output in $work/NAME.out, log in $work/NAME.log
  local name=$1 script=$2
  shift 2
  "$dvtool" kag run --data "$work/corner" --frames 120 --dt 0.1 --trace "$@" "$script" \
    >"$work/$name.out" 2>"$work/$name.log" || fail "$name: dvtool exited $? ($(tail -n 3 "$work/$name.log"))"
}

title_span() {  # title_span FILE LINE: the span of LINE with only the title tags and black-outs
  grep -m 1 "^$2 " "$1" | tr ' ' '\n' | grep -xE 'interlude_in|interlude_out|_interlude_in|blackout' | tr '\n' ' ' |
    sed 's/ $//'
}

has_line() {  # has_line FILE LINE: LINE is one whole line of FILE
  grep -qFx -- "$2" "$1" || fail "$(basename "$1"): no line '$2' in: $(tr '\n' '|' <"$1")"
}

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/corner" "$work/corner" || fail "corner: mkkagdata exited $?"

play entry interlude.ks --trace-titles
has_line "$work/entry.out" "show 1 2 interlude01"
# The black-outs bring their own commands into the span; the order of the
# title tags and black-outs is what counts.
expect "entry span" "interlude_in blackout _interlude_in blackout" "$(title_span "$work/entry.out" 3)"
has_line "$work/entry.out" "5 initabsolute"
expect "entry: titles shown" 1 "$(grep -c '^show ' "$work/entry.out" || true)"
expect "entry: refused titles" 0 "$(grep -c 'cannot show' "$work/entry.log" || true)"

play exit 'ケストルルート三日目-12.ks' --trace-titles
has_line "$work/exit.out" "show 1 0 3-12-out"
expect "exit span" "interlude_out blackout _interlude_in blackout" "$(title_span "$work/exit.out" 1)"

play bare interlude.ks
has_line "$work/bare.out" "3 interlude_in"
has_line "$work/bare.out" "5 initabsolute"
expect "bare: titles shown" 0 "$(grep -c '^show ' "$work/bare.out" || true)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story interlude: all checks passed"
