#!/usr/bin/env bash
# Usage: title_golden.sh PYTHON MKGAMEDATA BIN BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# The title screen against its golden picture: the player on the title
# case with the first-boot check off, shot once the layout "title" has
# opened, matches tests/fixtures/golden/game_title.ppm within 4, and its log
# holds the view change and the title layout's opening and no GL error.
# Runs under Xvfb (DISPLAY set). With DRAVEL_UPDATE_GOLDEN=1 the shot is
# written as the golden instead of compared (look at it before keeping it).
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
fixtures=$5
. "$(dirname "$0")/../game_case.sh"
player_runs

golden=$fixtures/golden/game_title.ppm
data=$work/title
game_case "$fixtures/game/title" "$data"

# The view changes to "title" as the layout starts its 0.5 s transition in,
# so a shot at that moment is black: the shot waits for the layout's
# opening to finish, for the pictures the window's first resize reloads,
# and two frames more. The engine's debug text (frame
# rates, memory) differs from run to run and is off for this run.
steps="until:view=title; until:log:onOpenedMenu : title; until:idle; frames:2; shot:$work/title.ppm"
compare=(--golden "$golden" --tolerance 4)
# The probe itself would rewrite the golden as text (P3), about 6 MB at
# 960 x 540; the shot is the binary form (P6), a quarter of that, and the
# golden reader takes both.
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()

status=0
out=$(timeout 200 "$probe" --gl --data "$data" --set no_check_1stboot=true --set dravel.disp_debug_string=false \
  --window 960x540 --steps "$steps" "${compare[@]}" --log-level debug 2>"$work/run.log") || status=$?
expect "player exit code" 0 "$status"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$work/title.ppm" "$golden" || fail "cannot write $golden"
else
  case "$out" in
    *"golden match"*) ;;
    *) fail "no golden match: $out" ;;
  esac
fi
grep -qF 'Execute Service::changeView("title")' "$work/run.log" || fail "no changeView(\"title\")"
grep -qF "onOpenMenu : title" "$work/run.log" || fail "no onOpenMenu : title"
# Every GUI section sets a viewport of its manager's screen: one without a
# size, or with the aspect limits taken for a size, is an error of GL's.
if grep -q 'glDebugMessage(ERROR)' "$work/run.log"; then
  fail "GL reported an error: $(grep -m1 'glDebugMessage(ERROR)' "$work/run.log")"
fi

[ "$failures" = 0 ] && echo "title_golden: all checks passed"
exit "$failures"
