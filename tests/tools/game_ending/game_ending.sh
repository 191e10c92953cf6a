#!/usr/bin/env bash
# Usage: game_ending.sh PYTHON MKGAMEDATA BIN DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk and mkfcd.
# 1. dvtool game ending on case ending, whose staff rolls pass their "end"
#    label after 1 s: seen before, the press at 0.5 s skips the roll and the
#    hold ("1 3 5 6 8 9"); not seen, that press is cleared when the roll
#    ends, the roll holds, and the press at 6 s starts the fade
#    ("1 2 3 5 6 8 9"); a press time that is no number is a usage error.
# 2. dvtool gamedata seeend: "none" before any system data is saved; the
#    endings of a saved seen-ending mask (bits 0 and 6) as "0 6".
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
dvtool=$4
fixtures=$5
. "$(dirname "$0")/../game_case.sh"

data=$work/ending
game_case "$fixtures/game/ending" "$data"

# --- 1. the roll skipped, or held until a press ------------------------------------
states=$("$dvtool" game ending --data "$data" --seen --press-at 0.5,6 2>"$work/seen.log") || fail "seen run exited $?"
expect "states of a seen roll" "1 3 5 6 8 9" "$states"
states=$("$dvtool" game ending --data "$data" --press-at 0.5,6 2>"$work/unseen.log") || fail "unseen run exited $?"
expect "states of an unseen roll" "1 2 3 5 6 8 9" "$states"
grep -qF "onOpenMenu : endroll0" "$work/unseen.log" || fail "no \"onOpenMenu : endroll0\" logged"
status=0
"$dvtool" game ending --data "$data" --press-at soon >/dev/null 2>&1 || status=$?
expect "usage error exit code" 2 "$status"

# --- 2. the seen endings of the saved system data ----------------------------------
expect "seen endings before any save" "none" "$("$dvtool" gamedata seeend --data "$data" 2>/dev/null)"
"$dvtool" savedb --root "$data/data" set 0 _app_sys_sys_system_json_zym '{"seeend":65}' --save 2>/dev/null ||
  fail "savedb could not write the system data"
expect "seen endings of the saved mask" "0 6" "$("$dvtool" gamedata seeend --data "$data" 2>/dev/null)"

[ "$failures" -eq 0 ]
