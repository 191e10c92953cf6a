#!/usr/bin/env bash
# Usage: kag_dash.sh DVTOOL
# A dash along (0,0,1)(400,0,0.5) over 1000 ms on a 1920-wide window moves
# linearly between its two points: at 500 ms the point is x 200 with z 0.75,
# drawn at 200 x (1 - 0.75) x 1920/800 = 120; at the end x 400, z 0.5 gives
# 400 x 0.5 x 2.4 = 480. Without a time the dash is at its end at once (no
# division by zero); a malformed group is skipped, the rest still read.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

out=$("$dvtool" kag dashpath --path "(0,0,1)(400,0,0.5)" --time 1000 --at 0,500,1000 --screen 1920 2>"$work/log") ||
  fail "dashpath exited $? ($(tail -n 3 "$work/log"))"
expect "two-point path" "0 x 0 scale 1
500 x 120 scale 0.75
1000 x 480 scale 0.5" "$out"

out=$("$dvtool" kag dashpath --path "(1,2)(0,0,1)((400,0,0.5)" --time 0 --at 0 --screen 1920 2>"$work/log") ||
  fail "dashpath with time 0 exited $? ($(tail -n 3 "$work/log"))"
expect "time 0 is at the end" "0 x 480 scale 0.5" "$out"

for args in "dashpath --path (0,0,1) --time 10 --at 0" "dashpath --path (0,0,1) --time 10 --at x --screen 1920" \
  "dashpath --time 10 --at 0 --screen 1920" "dashpath --path (0,0,1) --time 10 --at 0 --screen 1"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" kag $args >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "kag $args was accepted"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag dash: all checks passed"
