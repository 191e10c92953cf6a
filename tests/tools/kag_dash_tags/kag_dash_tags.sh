#!/usr/bin/env bash
# Usage: kag_dash_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the dash case with `dvtool kag run --trace` in 50 ms frames.
# dash.ks: "dash" on a01 (a picture that takes a colour condition) puts it
# on the back base with "imageex" first, on x01 it does not; "dashcombo"
# adds "wdash", which holds its span for the dash's 500 ms: 6 frames end
# inside it, 40 frames reach the "stopdash" after it.
# spline.ks: "wsplinemove" holds its span while the 500 ms move runs; the
# combined tag on a01 gets its "imageex" too.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play FRAMES SCRIPT: output in $work/SCRIPT.FRAMES, log beside it
  local frames=$1 script=$2
  "$dvtool" kag run --data "$work/dash" --frames "$frames" --dt 0.05 --trace "$script" \
    >"$work/$script.$frames" 2>"$work/$script.$frames.log" ||
    fail "$script $frames frames: dvtool exited $? ($(tail -n 3 "$work/$script.$frames.log"))"
}

spans() {  # spans FILE: the trace lines joined with '|'
  tr '\n' '|' <"$1"
}

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/dash" "$work/dash" ||
  fail "dash: mkkagdata exited $?"

play 6 dash.ks
expect "dash.ks spans after 6 frames" \
  "0 image|1 dash imageex dash_init|2 dash dash_init|3 dashcombo dash dash_init wdash|" \
  "$(spans "$work/dash.ks.6")"
play 40 dash.ks
expect "dash.ks spans" \
  "0 image|1 dash imageex dash_init|2 dash dash_init|3 dashcombo dash dash_init wdash|4 stopdash|" \
  "$(spans "$work/dash.ks.40")"

play 6 spline.ks
expect "spline.ks spans after 6 frames" "0 image|1 splinemove _splinemove|2 wsplinemove|" \
  "$(spans "$work/spline.ks.6")"
play 60 spline.ks
expect "spline.ks spans" \
  "0 image|1 splinemove _splinemove|2 wsplinemove|3 splinemovecombo splinemove imageex _splinemove wsplinemove|4 download|" \
  "$(spans "$work/spline.ks.60")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag dash tags: all checks passed"
