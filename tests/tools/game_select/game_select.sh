#!/usr/bin/env bash
# Usage: game_select.sh PYTHON MKGAMEDATA BIN BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# The player on a fresh data folder, in a 1280 x 720 desktop window, goes
# straight into the prologue, whose first scene is followed by a choice of
# two ("left" leads to scene 2, "right" to scene 3). Once the choice waits
# and its window has opened, a click on a choice's button answers the
# window: the story loads that choice's scene and never the other's, and the
# run ends with exit code 0.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
fixtures=$5
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../game_case.sh"
player_runs

# The buttons "sel_0" and "sel_1" lie at y 320-390 and 410-480 of the
# layout, which the window shows at its own size. A run that never sees the
# choice or its answer ends after --frames. Each run starts on a fresh folder,
# as a second start asks first whether to skip the prologue read before.
for case in "355 prologue-02.ks prologue-03.ks" "445 prologue-03.ks prologue-02.ks"; do
  read -r y chosen other <<<"$case"
  data=$work/select-$y
  game_case "$fixtures/game/select" "$data"
  status=0
  timeout 200 "$probe" --gl --window 1280x720 --data "$data" --frames 900 --log-level debug \
    --steps "until:select; frames:60; click:640,$y; until:log:load ks <$chosen>" >/dev/null \
    2>"$work/run-$y.log" || status=$?
  expect "$chosen: exit code" 0 "$status"
  grep -qF "load ks <$chosen>" "$work/run-$y.log" || fail "$chosen: the chosen scene was not loaded"
  grep -qF "load ks <$other>" "$work/run-$y.log" && fail "$chosen: the other scene was loaded"
done

[ "$failures" = 0 ] && echo "game_select: all checks passed"
exit "$failures"
