#!/usr/bin/env bash
# Usage: title_golden.sh PYTHON MKGAMEDATA BIN BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# The title screen against its golden picture: the player on the title
# case with the first-boot check off, shot once the view "title" shows,
# matches tests/fixtures/golden/game_title.ppm within 4, and its log holds
# the view change and the title layout's opening.
# Runs under Xvfb (DISPLAY set).
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
fixtures=$5
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

data=$work/title
"$python" "$mkgamedata" --bin "$bin" "$fixtures/game/title" "$data" || fail "mkgamedata exited $?"

status=0
out=$(timeout 200 "$probe" --gl --data "$data" --set no_check_1stboot=true --window 960x540 --until view=title \
  --shot "$work/title.ppm" --golden "$fixtures/golden/game_title.ppm" --tolerance 4 --log-level debug \
  2>"$work/run.log") || status=$?
expect "golden exit code" 0 "$status"
case "$out" in
  *"golden match"*) ;;
  *) fail "no golden match: $out" ;;
esac
grep -qF 'Execute Service::changeView("title")' "$work/run.log" || fail "no changeView(\"title\")"
grep -qF "onOpenMenu : title" "$work/run.log" || fail "no onOpenMenu : title"

[ "$failures" = 0 ] && echo "title_golden: all checks passed"
exit "$failures"
