#!/usr/bin/env bash
# Usage: kag_colour.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Draws the colour case's (200, 100, 50) background at a quarter of
# 1920 x 1080 under the negative tag (55, 155, 205) and the monochrome tag
# (97 grey), within 2 per channel; then the matrices `dvtool kag condition`
# prints for a free matrix and for a darken in and outside play mode.
# Needs DISPLAY.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/colour" "$work/colour" || fail "colour: mkkagdata exited $?"

pixel_near() {  # pixel_near SCRIPT R G B: the shot's pixel at (240, 135) within 2 per channel
  local script=$1 status=0 line
  "$dvtool" kag shot --data "$work/colour" --divide 2 --frames 10 --pixel 240,135 "$script" \
    >"$work/$script.out" 2>"$work/$script.log" || status=$?
  [ "$status" -eq 0 ] || { fail "$script: dvtool exited $status ($(grep -v '^\[zym\]' "$work/$script.log" | tail -n 3))"; return; }
  line=$(grep '^pixel 240 135 ' "$work/$script.out" || true)
  read -r _ _ _ r g b <<<"${line:-pixel 240 135 -999 -999 -999}"
  local want=("$2" "$3" "$4") got=("$r" "$g" "$b") i
  for i in 0 1 2; do
    local d=$((got[i] - want[i]))
    [ "${d#-}" -le 2 ] || { fail "$script: '${line:-no pixel}', want about $2 $3 $4"; return; }
  done
}

pixel_near nega.ks 55 155 205
pixel_near mono.ks 97 97 97

expect "kag condition setcondition" "0.5 0.5 0.5 0 0.5 0.5 0.5 0 0.5 0.5 0.5 0 0 0 0 1" \
  "$("$dvtool" kag condition 'setcondition color=(0.5,0.5,0.5)(0.5,0.5,0.5)(0.5,0.5,0.5)')"
expect "kag condition darken in play mode" "0.7490196 0 0 0 0 0.7490196 0 0 0 0 0.7490196 0 0 0 0 1" \
  "$("$dvtool" kag condition --play-mode 'darken level=64')"
expect "kag condition darken outside play mode" "0.2509804 0 0 0 0 0.2509804 0 0 0 0 0.2509804 0 0 0 0 1" \
  "$("$dvtool" kag condition 'darken level=64')"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag colour: all checks passed"
