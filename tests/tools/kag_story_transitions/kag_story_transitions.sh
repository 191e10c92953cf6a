#!/usr/bin/env bash
# Usage: kag_story_transitions.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# `dvtool kag hex` reads "ff00zz" as 65280, "g1" and the empty text as -1
# and keeps the low 32 bits of "100000000ff" (255). The layers case's
# trans.ks puts chr_green at the centre of the back page over bg_red and
# brings it to the front with a 300 ms crossfade: after 60 frames the
# centre pixel of the quarter-size picture (240, 135) is green within 2 a
# channel. Needs DISPLAY.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

hex=$("$dvtool" kag hex ff00zz g1 '' 100000000ff | tr '\n' ' ') || fail "dvtool kag hex exited $?"
expect "hex readings" "65280 -1 -1 255 " "$hex"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/layers" "$work/layers" || fail "mkkagdata exited $?"
status=0
"$dvtool" kag shot --data "$work/layers" --divide 2 --frames 60 --pixel 240,135 trans.ks \
  >"$work/out" 2>"$work/log" || status=$?
[ "$status" -eq 0 ] || fail "dvtool exited $status ($(grep -v '^\[zym\]' "$work/log" | tail -n 3))"
line=$(grep '^pixel 240 135 ' "$work/out") || fail "no pixel line in: $(tr '\n' '|' <"$work/out")"
if [ -n "${line:-}" ]; then
  read -r _ _ _ r g b <<<"$line"
  off=0
  for pair in "$r 0" "$g 255" "$b 0"; do
    read -r got want <<<"$pair"
    [ $((got > want ? got - want : want - got)) -le 2 ] || off=1
  done
  [ "$off" -eq 0 ] || fail "trans.ks: '$line', expected 0 255 0 within 2"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story transitions: all checks passed"
