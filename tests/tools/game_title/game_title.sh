#!/usr/bin/env bash
# Usage: game_title.sh PYTHON MKGAMEDATA BIN BOOT_PROBE DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# 1. The player on a fresh data folder (first boot, no save), closed once the
#    story loaded its prologue: the title loaded none of its layouts, its
#    scene ended into the story (a scene line "update N: 8") and the story
#    logged "LoadScenario(prologue-00.ks) start"; closed then, it exits 0.
# 2. dvtool game title with the load menu (result 8), slot 3 of the numbered
#    kind and the load question answered yes: "load request 3 2", "exit 1".
#    The numbered kind without a slot: "load failed" in the log and "back to
#    list"; a malformed choice is a usage error.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
dvtool=$5
fixtures=$6
. "$(dirname "$0")/../game_case.sh"
player_runs

data=$work/title
game_case "$fixtures/game/title" "$data"

# --- 1. the first boot without saves ------------------------------------------------
# Closed while the story starts: the scene's frame lets go of its layouts
# before the GUI manager goes, and the run ends normally.
status=0
timeout 200 "$probe" --data "$data" --until 'log:LoadScenario(prologue-00.ks) start' --trace scenes \
  --log-level debug >"$work/scenes.txt" 2>"$work/run.log" || status=$?
expect "first boot exit code" 0 "$status"
grep -qF "onLoadedMenu : title" "$work/run.log" && fail "the first boot loaded the title's layouts"
grep -qE '^update [0-9]+: 8$' "$work/scenes.txt" || fail "the title did not end into the story"
grep -qF "LoadScenario(prologue-00.ks) start" "$work/run.log" || fail "no LoadScenario(prologue-00.ks) start"

# --- 2. a load confirmed and a load refused ----------------------------------------------
status=0
out=$("$dvtool" game title --data "$data" --result 8 --load 3,2 --answer 0 2>"$work/load.log") || status=$?
expect "dvtool game title exit code" 0 "$status"
expect "dvtool game title" "load request 3 2
exit 1" "$out"
grep -qF "load failed" "$work/load.log" && fail "a confirmed load logged 'load failed'"

status=0
out=$("$dvtool" game title --data "$data" --result 8 --load -1,2 --answer 0 2>"$work/refused.log") || status=$?
expect "dvtool game title (refused) exit code" 0 "$status"
expect "dvtool game title (refused)" "back to list" "$out"
grep -qF "load failed" "$work/refused.log" || fail "a refused load did not log 'load failed'"

status=0
"$dvtool" game title --data "$data" --result 8 --load 3 --answer 0 2>/dev/null || status=$?
expect "a load choice without its kind" 2 "$status"

[ "$failures" = 0 ] && echo "game_title: all checks passed"
exit "$failures"
