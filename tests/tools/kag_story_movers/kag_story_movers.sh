#!/usr/bin/env bash
# Usage: kag_story_movers.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# move.ks: picture layer "0" placed at x 0, then
# `_move layer=0 path="(100,0,255)(200,0,255)" time=500`: the path starts at
# the layer's place and takes 500 ms per segment, so in 50 ms frames the
# layer is at x 50 after 250 ms, 100 after 500 and 200 (the end) after 1000.
# A trace option without its partner, or times out of order, is a usage
# error.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/movers" "$work/movers" ||
  fail "movers: mkkagdata exited $?"

out=$("$dvtool" kag run --data "$work/movers" --frames 40 --dt 0.05 --trace-layer 0 --at 250,500,1000 move.ks \
  2>"$work/move.log") || fail "move.ks: dvtool exited $? ($(tail -n 3 "$work/move.log"))"
expect "move.ks layer 0" "250 x 50
500 x 100
1000 x 200" "$out"

# load.ks: "_move storage=a01" finds no layer showing a01, so it makes one,
# loads the picture into it (waiting while it loads) and moves it to x 100
# in 500 ms; "move base=x01 layer=1" puts x01 into layer 1 with "imageex"
# and moves it to x 300 in 200 ms. The first "wm" ends with the shorter
# move, the second with the longer one.
run_load() {  # run_load LAYER: the trace of load.ks with LAYER's x, '|'-joined
  "$dvtool" kag run --data "$work/movers" --frames 40 --dt 0.05 --trace --trace-layer "$1" --at 200,500 load.ks \
    2>"$work/load.$1.log" | tr '\n' '|' || fail "load.ks $1: dvtool exited $? ($(tail -n 3 "$work/load.$1.log"))"
}
# Layer 1's move has ended by 500 ms; whether that sample comes before or
# after the second "wm" starts depends on the frame its picture arrived in.
layer1=$(run_load 1)
expect "load.ks layer 1" "0 image|1 _move|2 move imageex _move|200 x 300|3 wm|4 wm|" "${layer1/500 x 300|/}"
case "$layer1" in *"500 x 300|"*) ;; *) fail "load.ks layer 1: no sample at 500 ms in '$layer1'" ;; esac
# Where the new layer a01 starts is the load's placement; only its end counts.
expect "load.ks layer a01" "0 image|1 _move|2 move imageex _move|3 wm|500 x 100|4 wm|" \
  "$(run_load a01 | sed 's/200 x [^|]*|//')"

for args in "--trace-layer 0" "--at 250" "--trace-layer 0 --at 500,250"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" kag run --data "$work/movers" $args move.ks >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "kag run $args was accepted"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story movers: all checks passed"
