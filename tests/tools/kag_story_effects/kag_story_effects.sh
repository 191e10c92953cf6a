#!/usr/bin/env bash
# Usage: kag_story_effects.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Needs DISPLAY.
# petal.ks with `dvtool kag run --seed 1 --layers`: after "petalinit" the
# stage holds petal_0 to petal_16, after "petaluninit" no petal layer.
# tvoff.ks ("tvoffcomboT" over the red background) under `dvtool kag shot`:
# after 90 frames the pixel at (10, 135) is black; fold.ks, a fold without
# the black picture, shows the red again once its fold has ended, so the
# black is the combo's own.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

data="$work/effects_story"
"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/effects_story" "$data" ||
  fail "effects_story: mkkagdata exited $?"

status=0
"$dvtool" kag run --data "$data" --seed 1 --layers petal.ks >"$work/petal.out" 2>"$work/petal.log" || status=$?
expect "petal.ks run" 0 "$status"
petals=""
for i in $(seq 0 16); do petals="$petals petal_$i"; done
after() {  # after COMMAND: the layer line printed after "span COMMAND"
  grep -A1 -x "span $1" "$work/petal.out" | sed -n 2p
}
expect "petal layers after petalinit" "${petals# }" "$(after petalinit | tr ' ' '\n' | grep '^petal_' | tr '\n' ' ' | sed 's/ $//')"
expect "petal layers after petaluninit" "" "$(after petaluninit | tr ' ' '\n' | grep '^petal_' || true)"
expect "a line after petaluninit" "1" "$(grep -c -x 'span petaluninit' "$work/petal.out")"

pixel_near() {  # pixel_near SCRIPT R G B: the pixel at (10, 135) after 90 frames, within 2 per channel
  local script=$1 status=0 line
  "$dvtool" kag shot --data "$data" --divide 2 --frames 90 --pixel 10,135 "$script" \
    >"$work/$script.out" 2>"$work/$script.log" || status=$?
  [ "$status" -eq 0 ] || { fail "$script: dvtool exited $status ($(grep -v '^\[zym\]' "$work/$script.log" | tail -n 3))"; return; }
  line=$(grep '^pixel 10 135 ' "$work/$script.out" || true)
  read -r _ _ _ r g b <<<"${line:-pixel 10 135 -999 -999 -999}"
  local want=("$2" "$3" "$4") got=("$r" "$g" "$b") i
  for i in 0 1 2; do
    local d=$((got[i] - want[i]))
    [ "${d#-}" -le 2 ] || { fail "$script: '${line:-no pixel}', want about $2 $3 $4"; return; }
  done
}
pixel_near tvoff.ks 0 0 0
pixel_near fold.ks 255 0 0

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story effects: all checks passed"
