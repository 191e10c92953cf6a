#!/usr/bin/env bash
# Usage: kag_transitions.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# The trans case's xfade.ks crossfades from bg_red to bg_blue over 1000 ms,
# drawn at a quarter of 1920 x 1080 (480 x 270): at the start, half way and
# the end of the crossfade the pixel at (240, 135) is red, the even mix and
# blue (within 4 a channel), and once it is over the layer dump holds one
# front base layer (the retired red one is gone). Needs DISPLAY.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/trans" "$work/trans" || fail "mkkagdata exited $?"
status=0
"$dvtool" kag shot --data "$work/trans" --divide 2 --fade-ms 0,500,1000 --pixel 240,135 xfade.ks \
  >"$work/out" 2>"$work/log" || status=$?
[ "$status" -eq 0 ] || fail "dvtool exited $status ($(grep -v '^\[zym\]' "$work/log" | tail -n 3))"

near() {  # near TIME R G B: the fade line of TIME within 4 a channel
  local line
  line=$(grep "^fade $1 pixel 240 135 " "$work/out") || { fail "no fade line for $1 ms"; return; }
  read -r _ _ _ _ _ r g b <<<"$line"
  for pair in "$r $2" "$g $3" "$b $4"; do
    read -r got want <<<"$pair"
    [ $((got > want ? got - want : want - got)) -le 4 ] || fail "$1 ms: '$line', expected $2 $3 $4"
  done
}
near 0 255 0 0
near 500 128 0 127
near 1000 0 0 255
expect "fade lines in order" "0 500 1000" "$(awk '$1 == "fade" { printf "%s%s", sep, $2; sep = " " }' "$work/out")"

fronts=$(grep -c 'code=base, category=0, isBack=0$' "$work/log" || true)
expect "front base layers after the crossfade" 1 "$fronts"
grep -q 'Layer\[[0-9]*\]: file=bg_blue, code=base, category=0, isBack=0$' "$work/log" ||
  fail "the front base does not show bg_blue"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag transitions: all checks passed"
