#!/usr/bin/env bash
# Usage: ending_probe.sh PYTHON MKGAMEDATA BIN BOOT_PROBE DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk and mkfcd.
# The player on case ending with "debug_ending" 6 goes from the title to the
# ending scene: staff roll 0 opens ("onOpenMenu : endroll0" at info level),
# its end music is made as "create bgm68.fcd 4", the unseen roll holds until
# X is pressed, and finishing unlocks "achievement_0004"; the scene
# flow then saves the system data (scene 17), whose seen-ending mask holds
# bit 6 only ("dvtool gamedata seeend" prints "6").
# The roll is left by input action 6, the lower face button. The player
# swaps decide and cancel, so that button carries the cancel keys (X,
# Escape, Backspace, Delete) while Return decides on action 5 and would
# leave the roll waiting.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
dvtool=$5
fixtures=$6
. "$(dirname "$0")/../game_case.sh"
player_runs

data=$work/ending
game_case "$fixtures/game/ending" "$data"

status=0
timeout 200 "$probe" --data "$data" --set debug_ending=6 --trace scenes,sounds,achievements \
  --steps "frames:400; key:x; frames:200" --log-level info >"$work/trace.txt" 2>"$work/run.log" || status=$?
expect "player exit code" 0 "$status"
grep -qF "onOpenMenu : endroll0" "$work/run.log" || fail "no \"onOpenMenu : endroll0\" logged"
grep -qxF "create bgm68.fcd 4" "$work/trace.txt" || fail "no \"create bgm68.fcd 4\" traced"
grep -qxF "achievement achievement_0004" "$work/trace.txt" || fail "no \"achievement achievement_0004\" traced"
grep -qE '^update [0-9]+:( [0-9]+)* 17( |$)' "$work/trace.txt" || fail "no scene line with 17"
# The roll and its 3-second hold are over by update 300; the scene still
# waits for the press at update 401 and only then fades out and saves.
first_save=$(awk '/^update [0-9]+:/ && / 17( |$)/ { sub(/:.*/, "", $2); print $2; exit }' "$work/trace.txt")
[ "${first_save:-0}" -gt 401 ] || fail "system data saved at update ${first_save:-none}, before the press"
expect "seen endings after the run" "6" "$("$dvtool" gamedata seeend --data "$data" 2>/dev/null)"

[ "$failures" -eq 0 ]
