#!/usr/bin/env bash
# Usage: menu_flowchart.sh DVTOOL
# 1. The five chart tables' sizes.
# 2. A scene key's record place and fixed pad neighbours; a key past the
#    records is refused with exit 1.
# 3. Button names' scene numbers: a name past the chart or with a negative
#    number has none.
# 4. Scenario titles: the last episode and a prologue day.
# 5. Zoom steps: from the minimum to the maximum in the zoom time, a frame
#    at a time; nothing at the limit; one frame with a zoom time of 0.
# 6. Malformed arguments are usage errors.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

run() { # ARGS..: the output lines joined by '|'
  "$dvtool" menu "$@" 2>>"$work/run.log" | paste -sd'|'
}

expect "tables" "links 843 branches 333 scenes 716 pad 15 dayoffset 10" "$(run flowchart tables)"
expect "key" "route 2 day 3 index 11 bit 4299 order 96 up 03day_0route_00 down - left 02day_0route_12 right 03day_2route_00" \
  "$(run flowchart key 03day_2route_11)"
expect "key without pad row" "route 0 day 0 index 9 bit 9 order 8 up - down - left - right -" \
  "$(run flowchart key 00day_0route_09)"
status=0
out=$("$dvtool" menu flowchart key 99day_9route_99 2>>"$work/run.log") || status=$?
expect "outside" "outside the chart 1" "$out $status"
expect "scene numbers" "4419|-|-" "$(run flowscene 05day_2route_03_0001 00day_8route_00 -1day_0route_00)"
expect "last episode" "true route=4 day=17 index=0 key=16day_4route_00" "$(run scenetitle ラストエピソード)"
expect "prologue day 2" "true route=3 day=1 index=2 key=00day_3route_02" "$(run scenetitle プロローグ2日目)"
expect "no title" "false route=-1 day=-1 index=-1 key=" "$(run scenetitle '')"

zoom() { "$dvtool" menu flowchart zoom --min 0.5 --max 1.0 "$@" 2>>"$work/run.log"; }
expect "zoom in" "0.6 0.7 0.8 0.9 1 end" "$(zoom --time 0.25 --dt 0.05 --from 0.5 in)"
expect "zoom in at the maximum" "end" "$(zoom --time 0.25 --dt 0.05 --from 1.0 in)"
expect "zoom in at once" "1 end" "$(zoom --time 0 --dt 0.05 --from 0.5 in)"
expect "zoom out" "0.9 0.8 0.7 0.6 0.5 end" "$(zoom --time 0.25 --dt 0.05 --from 1.0 out)"

for args in "flowchart" "flowchart key" "flowchart setup" "flowscene" "scenetitle" "flowchart zoom --dt 0.1 in" \
  "flowchart zoom --min 0.5 --max 1 --time 1 --dt 0.1 --from 0.5 sideways" "flowchart nav --start 00day_3route_01 up"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" menu $args >/dev/null 2>&1 || status=$?
  expect "usage: $args" 2 "$status"
done
[ "$failures" -eq 0 ]
