#!/usr/bin/env bash
# Usage: kag_story_corner.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays corner_yunn.ks of the corner case with `dvtool kag run --answer`:
# answered 0 (yes), "_approach" logs the span time E at which it inserts the
# yunn entrance, whose ten commands follow in table order with their waits
# ending at E + 1650, E + 2300 and E + 3550; answered 1 (no), no position to
# continue at, the entrance is left out and the corner's "return" runs.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/corner" "$work/corner" || fail "corner: mkkagdata exited $?"

"$dvtool" kag run --data "$work/corner" --frames 200 --dt 0.05 --answer 0 --attrs corner_yunn.ks \
  >"$work/yes" 2>"$work/yes.log" || fail "answer 0: dvtool exited $? ($(tail -n 3 "$work/yes.log"))"

e=$(sed -n 's/.*approach e=\([0-9]*\).*/\1/p' "$work/yes.log" | head -n 1)
[ -n "$e" ] || fail "answer 0: no \"approach e=\" in the log"
e=${e:-0}
entrance="fadein file=brummel_fusuma method=crossfade time=800|waitT canskip=false time=$((e + 1650))|\
se file=se438 nowait=true|slideopencomboT accel=2 count=1 nextimage=brummeltitle_yunnn_a time=450 type=0|\
waitT canskip=false time=$((e + 2300))|se file=se325 nowait=true|quakeT hmax=10 time=1200 vmax=40|\
fadein file=brummeltitle_yunnn_b rule=rule_ring time=200 vague=64|wait canskip=false time=$((e + 3550))|stopquake|"
# The composite commands' own insertions (cl_notrans, imageex, ...) are left out.
expect "entrance after the answer" "_approach|$entrance" \
  "$(sed -n '/^_approach/,/^stopquake/p' "$work/yes" |
     grep -E '^(_approach|fadein|waitT|se|slideopencomboT|quakeT|wait|stopquake)( |$)' | tr '\n' '|')"

"$dvtool" kag run --data "$work/corner" --frames 120 --dt 0.05 --answer 1 --trace corner_yunn.ks \
  >"$work/no" 2>"$work/no.log" || fail "answer 1: dvtool exited $? ($(tail -n 3 "$work/no.log"))"
expect "entrance left out" 0 "$(grep -c -F "se438" "$work/no" || true)"
expect "the corner's return runs" 1 "$(grep -c -E '^[0-9]+ return$' "$work/no" || true)"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story corner: all checks passed"
