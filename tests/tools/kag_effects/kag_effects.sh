#!/usr/bin/env bash
# Usage: kag_effects.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the effects case with `dvtool kag run --trace` in 50 ms frames.
# defocus.ks blurs a new background in and out over 800 ms: 8 frames end
# inside the "defocus" span, 60 frames reach the "download" after it.
# falldown.ks lets the background fall for 1000 ms: 12 frames end inside
# the first "wfalldown"; 60 frames reach the end, past a second "falldown"
# without "time" and its "wfalldown". Then the falldown cut of a piece 100
# high at the generator's lowest and highest values.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play FRAMES SCRIPT: output in $work/SCRIPT.FRAMES, log beside it
  local frames=$1 script=$2
  "$dvtool" kag run --data "$work/effects" --frames "$frames" --dt 0.05 --trace "$script" \
    >"$work/$script.$frames" 2>"$work/$script.$frames.log" ||
    fail "$script $frames frames: dvtool exited $? ($(tail -n 3 "$work/$script.$frames.log"))"
}

last_line() {  # last_line FILE LINE: LINE is the last line of FILE
  [ "$(tail -n 1 "$1")" = "$2" ] || fail "$(basename "$1"): last line is not '$2' in: $(tr '\n' '|' <"$1")"
}

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/effects" "$work/effects" ||
  fail "effects: mkkagdata exited $?"

play 8 defocus.ks
last_line "$work/defocus.ks.8" "1 defocus"
play 60 defocus.ks
last_line "$work/defocus.ks.60" "2 download"

play 12 falldown.ks
last_line "$work/falldown.ks.12" "2 wfalldown"
play 60 falldown.ks
expect "falldown.ks spans" "0 image|1 falldown|2 wfalldown|3 falldown|4 wfalldown|5 download|" \
  "$(tr '\n' '|' <"$work/falldown.ks.60")"

expect "kag falldown-split" "cut 10 keep 90|cut 55 keep 45|" \
  "$("$dvtool" kag falldown-split --height 100 --r 0,32767 | tr '\n' '|')"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag effects: all checks passed"
