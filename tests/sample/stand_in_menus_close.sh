#!/usr/bin/env bash
# Usage: stand_in_menus_close.sh BOOT_PROBE SAMPLE STEPS
# The menus that stand in for the system menus never trap the reader: in a
# fresh copy of the sample, in the desktop window at 960 x 540, the steps of
# STEPS (stand_in_menus.txt) open the title's configuration menu three times
# and the story menu three times, and close each once by Escape, by the
# right button and by X. The configuration opens and closes three times and
# the title is back at its menu (New game starts the story); the story menu
# opens and closes three times, the story is back in play (state 3), and a
# click turns from the page the menus were opened over to the next: the
# scenario has run two page waits ("@p"), the first page's and the second's.
set -euo pipefail
probe=$1
sample=$2
steps=$3
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../tools/check.sh"
export ALSOFT_DRIVERS=null
# As for the boot checks: leak checking is off for the player runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cp -r "$sample" "$work/data"
status=0
# A menu that traps the reader stops the steps; the frame cap ends the run
# then, and the counts below tell which menu did not close. The menus'
# opening and closing and the scenario's tags are seen at the debug level.
timeout 600 "$probe" --gl --data "$work/data" --window 960x540 --frames 6000 \
  --set dravel.disp_debug_string=false --trace story --log-level debug \
  --steps "$steps" >"$work/trace.txt" 2>"$work/run.log" || status=$?
expect "player exit code" 0 "$status"

count() { # count PATTERN FILE: lines holding the fixed text PATTERN
  grep -cF "$1" "$2" || true
}
expect "configuration menu opened" 3 "$(count "onOpenedMenu : config" "$work/run.log")"
expect "configuration menu closed" 3 "$(count "onClosedMenu : config" "$work/run.log")"
expect "story menu opened" 3 "$(grep -cx "story 3>4" "$work/trace.txt" || true)"
expect "story menu closed back to play" 3 "$(grep -cx "story 4>3" "$work/trace.txt" || true)"
expect "last story state change" "story 4>3" "$(grep '^story ' "$work/trace.txt" | tail -1)"
expect "page waits run" 2 "$(grep -c ']@p *$' "$work/run.log" || true)"

[ "$failures" -eq 0 ] && echo "stand-in menus close: all checks passed"
exit "$failures"
