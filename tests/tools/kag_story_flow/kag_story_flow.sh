#!/usr/bin/env bash
# Usage: kag_story_flow.sh PYTHON MKKAGDATA DVTOOL KAG_FIXTURES
# Plays call.ks of the flow case with `dvtool kag run --trace-saves`: line 3
# calls callee-01.ks, whose node in callee.fcf is followed by a choice, so
# its return makes the scene autosave of the called file's position to extra
# slot 0 first and only then resumes call.ks on line 4.
set -euo pipefail
python=$1
mkkagdata=$2
dvtool=$3
sources=$4
. "$(dirname "$0")/../check.sh"

count() {  # count FILE TEXT: lines of FILE holding TEXT
  grep -c -F -- "$2" "$1" || true
}

"$python" "$mkkagdata" "$sources/flow" "$work/flow" || fail "flow: mkkagdata exited $?"

"$dvtool" kag run --data "$work/flow" --frames 100 --dt 0.05 --trace-saves call.ks >"$work/out" 2>"$work/log" ||
  fail "call.ks: dvtool exited $? ($(tail -n 3 "$work/log"))"

expect "saves and resumes" "save exslot 0 callee-01.ks|resume call.ks line 4|" "$(tr '\n' '|' <"$work/out")"
expect "load of the called file" 1 "$(count "$work/log" "LoadScenario(callee-01.ks) start")"
expect "scene autosave" 1 "$(count "$work/log" "autosave triggerd [AUTO_SAVE_TIMING_SCENE]")"
expect "daily autosave" 0 "$(count "$work/log" "AUTO_SAVE_TIMING_DAILY")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story flow: all checks passed"
