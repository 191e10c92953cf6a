#!/usr/bin/env bash
# Usage: kag_shrine_scene.sh DVTOOL SAMPLE
# The shrine scene run headless on a copy of the built sample with fresh
# progress: after 3 s it shows a first visit's buttons (the explanation and
# the way out) and the starting 1000 yen; the recorder's end request then
# tears it down and the scene machine goes to the title (4) in the 720
# layout. The log names the story layout's load and the control menu's open.
set -euo pipefail
dvtool=$1
sample=$2
. "$(dirname "$0")/../check.sh"

# A copy: the run writes no save data, but the sample stays untouched.
cp -r "$sample" "$work/sample"
status=0
"$dvtool" kag shrine scene --data "$work/sample" --seconds 3 --end >"$work/out" 2>"$work/log" || status=$?
expect "exit status" 0 "$status"
expect "output" "buttons jj_account jj_back|money 1000|terminated|next scene 4 layout 720|" "$(tr '\n' '|' <"$work/out")"
grep -qF "onLoadedMenu : story" "$work/log" || fail "no 'onLoadedMenu : story' in the log"
grep -qF "onOpenMenu : play" "$work/log" || fail "no 'onOpenMenu : play' in the log"
if "$dvtool" kag shrine scene --data "$work/sample" --seconds 0 >/dev/null 2>&1; then
  fail "--seconds 0 was taken"
fi

[ "$failures" -eq 0 ]
