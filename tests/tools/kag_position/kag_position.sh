#!/usr/bin/env bash
# Usage: kag_position.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# The document a save stores, the labels of a save's title, and a stored
# position restored over the nav case: the restore's log lines, where the
# jump lands, and the refusal of a text that is not JSON.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

expect "position document" '{"file": "prologue-00.ks", "page": 3, "line": 118, "callstack": []}' \
  "$("$dvtool" kag position --file prologue-00.ks --page 3 --line 118 2>/dev/null)"
expect "page label" "05day_1route_02_0012" "$("$dvtool" kag label 5 1 2 12)"
expect "date label" "05day_1route_02_date" "$("$dvtool" kag label --date 5 1 2 12)"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/nav" "$work/nav" || fail "nav: mkkagdata exited $?"
out=$("$dvtool" kag load --data "$work/nav" '{"file": "nav.ks", "line": 40}' 2>"$work/log") ||
  fail "load: dvtool exited $? ($(tail -n 3 "$work/log"))"
expect "landing" "landed nav.ks line 40" "$out"
grep -q "Load Script(nav.ks, -1, 40)" "$work/log" || fail "no Load Script line in the log"
grep -q "Backlog(0) log clear." "$work/log" || fail "the backlog was not cleared"

status=0
out=$("$dvtool" kag load --data "$work/nav" 'not json' 2>/dev/null) || status=$?
expect "refused text" "no position" "$out"
expect "refused exit status" 1 "$status"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag position: all checks passed"
