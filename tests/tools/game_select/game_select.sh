#!/usr/bin/env bash
# Usage: game_select.sh PYTHON MKGAMEDATA BIN BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# The player on a fresh data folder goes straight into the prologue, whose
# first scene is followed by a choice of two ("left" leads to scene 2,
# "right" to scene 3). Once the choice waits, Down then Return (the decide
# key once the main frame swapped decide and cancel) picks the second
# choice: the story loads "prologue-03.ks" and never "prologue-02.ks", and
# the run ends with exit code 0. Up (the story's skip-back key until a
# choice waits) wraps from the first choice round to the second the same
# way.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
fixtures=$5
. "$(dirname "$0")/../game_case.sh"
player_runs

data=$work/select
game_case "$fixtures/game/select" "$data"

# A run that never sees the choice or its answer ends after --frames.
for move in Down Up; do
  status=0
  timeout 200 "$probe" --data "$data" --frames 900 --log-level debug \
    --steps "until:select; key:$move; key:Return; until:log:load ks <prologue-03.ks>" >/dev/null \
    2>"$work/run-$move.log" || status=$?
  expect "$move: exit code" 0 "$status"
  grep -qF "load ks <prologue-03.ks>" "$work/run-$move.log" || fail "$move: the second choice's scene was not loaded"
  grep -qF "load ks <prologue-02.ks>" "$work/run-$move.log" && fail "$move: the first choice's scene was loaded"
done

[ "$failures" = 0 ] && echo "game_select: all checks passed"
exit "$failures"
