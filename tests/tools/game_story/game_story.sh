#!/usr/bin/env bash
# Usage: game_story.sh PYTHON MKGAMEDATA BIN BOOT_PROBE DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# 1. The player with the launch jump to the prologue's first day (route 3,
#    day 1, index 1), closed once the story's first update asked for its
#    resident sound effects (after the "load failed" check of that update;
#    drawing thousands of story frames under the sanitizers would cost half
#    a minute): the story loaded "prologue-00.ks", then "プロローグ1日目.ks",
#    before its view changed to "story", none of the start's "failed to
#    load" errors and no "load failed" was logged, and the run ends with
#    exit code 0.
# 2. dvtool game story with the load request (-1, 2): "failed to load
#    data(-1, 2)" then "load failed" in the log, "left at update 1"; a
#    malformed request is a usage error.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
dvtool=$5
fixtures=$6
. "$(dirname "$0")/../game_case.sh"
player_runs

data=$work/story
game_case "$fixtures/game/story" "$data"

# first_line LOG TEXT: the number of the first line holding TEXT, or "none".
first_line() { grep -nF -m1 "$2" "$1" | cut -d: -f1 || true; }

# --- 1. the launch jump into the prologue ----------------------------------------
status=0
timeout 200 "$probe" --data "$data" --until 'log:load <se083> ext <fcd>' --close-after 120 \
  --set debug_launch_jump=true --set launch_jump_route=3 --set launch_jump_day=1 --set launch_jump_index=1 \
  --log-level debug >/dev/null 2>"$work/run.log" || status=$?
expect "launch jump exit code" 0 "$status"
boot=$(first_line "$work/run.log" "LoadScenario(prologue-00.ks) start")
scene=$(first_line "$work/run.log" "LoadScenario(プロローグ1日目.ks) start")
view=$(first_line "$work/run.log" 'Execute Service::changeView("story")')
[ -n "$boot" ] || fail "no LoadScenario(prologue-00.ks) start"
[ -n "$scene" ] || fail "no LoadScenario(プロローグ1日目.ks) start"
[ -n "$view" ] || fail "no changeView(\"story\")"
if [ -n "$boot" ] && [ -n "$scene" ] && [ -n "$view" ]; then
  [ "$boot" -lt "$scene" ] || fail "the prologue's day loaded before its boot script"
  [ "$scene" -lt "$view" ] || fail "the view changed before the prologue's day loaded"
fi
grep -qF "failed to load" "$work/run.log" && fail "the launch jump's start logged 'failed to load'"
grep -qF "load failed" "$work/run.log" && fail "the launch jump logged 'load failed'"

# --- 2. a failed load request ---------------------------------------------------------
status=0
out=$("$dvtool" game story --data "$data" --load -1,2 2>"$work/story.log") || status=$?
expect "dvtool game story exit code" 0 "$status"
expect "dvtool game story" "left at update 1" "$out"
request=$(first_line "$work/story.log" "failed to load data(-1, 2)")
failed=$(first_line "$work/story.log" "load failed")
[ -n "$request" ] || fail "no 'failed to load data(-1, 2)'"
[ -n "$failed" ] || fail "no 'load failed'"
if [ -n "$request" ] && [ -n "$failed" ]; then
  [ "$request" -lt "$failed" ] || fail "'load failed' came before the failed request"
fi
status=0
"$dvtool" game story --data "$data" --load 2 2>/dev/null || status=$?
expect "a load request without its kind" 2 "$status"

[ "$failures" = 0 ] && echo "game_story: all checks passed"
exit "$failures"
