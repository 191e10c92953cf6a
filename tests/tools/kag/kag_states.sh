#!/bin/sh
# The stage states a compiled script records, from the command line: "@cl"
# alone gives its span and the crossfade defaults on the fore base; "@bg"
# records the 33 ms wait for the image and the colour context while the
# transition keeps its "0"; then one script per family of states (image,
# load, transition, background, dash, replace, haze, move, context) against
# its expected output; the blend-mode and sound lines of the context tags on
# their own; and the error lines of a clear and a move that find no layer.
# usage: kag_states.sh DVTOOL
set -u
dvtool=$(realpath "$1")
states=$(dirname "$(realpath "$0")")/../../fixtures/kag/states
. "$(dirname "$0")/../check.sh"

printf '@cl\n' >"$work/cl.ks"
expect "kag states @cl" "0 cl
  lf_base {__line__=0 ignoretextoff=1 method=crossfade time=300 vague=128}" \
  "$("$dvtool" kag states "$work/cl.ks" 2>/dev/null)"

printf '@bg storage=room time=0\n' >"$work/bg.ks"
printf '@setblendmode mode=1\n@setblendmode mode=256\n@seloop storage=rain\n@sestop\n' >"$work/sound.ks"
families="image load transition background dash replace haze move context"
expected="# bg.ks
0 bg
  gamm {__line__=0 isbg=true layer=base page=back storage=room time=33}
  lb_base {__line__=0 isbg=true layer=base page=back storage=room time=33}
  lf_base {__line__=0 storage=room time=0}
  lr_base {storage=room}
# sound.ks
0 setblendmode
  bm {__line__=0 mode=1}
1 setblendmode
  bm cleared
2 seloop
  se_rain.fcd {__line__=2 storage=rain}
3 sestop
  se_rain.fcd cleared"
args="$work/bg.ks $work/sound.ks"
for family in $families; do
  expected="$expected
# $family.ks
$(cat "$states/$family.expected")"
  args="$args $states/$family.ks"
done
# shellcheck disable=SC2086
actual=$("$dvtool" kag states $args 2>"$work/log")
expect "kag states families" "$expected" "$actual"
grep -q '\[error\]\[KAGTrackBuilder:[0-9]*\](0010) cl_notrans: Layer not found\.$' "$work/log" ||
  fail "kag states load.ks: no error line '(0010) cl_notrans: Layer not found.'"
grep -q '\[error\]\[KAGTrackBuilder:2850\](0002) _move: Layer not found\.$' "$work/log" ||
  fail "kag states move.ks: no error line '(0002) _move: Layer not found.'"

"$dvtool" kag states "$work/missing.ks" >/dev/null 2>&1
[ "$?" -ne 0 ] || fail "kag states missing.ks: exit 0"

[ "$failures" -eq 0 ]
