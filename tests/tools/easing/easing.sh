#!/bin/sh
# Easing curves from the command line: interpolation types as layouts number
# them, the free easing numbered one lower, and bad arguments refused.
# usage: easing.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

for case in "9 0.5|0.765625" "5 0.5|0.125" "0 0.7|0" "12 0.5|0.866025" "14 1|1" "1 0.25|0.25" "17 0.25|0.25" \
  "10 0.75|0.882812"; do
  args=${case%%|*}
  expect "easing progress $args" "${case#*|}" "$("$dvtool" easing progress $args)"
done
for case in "4 0 1 0.5|0.125" "0 10 20 0.25|12.5" "8 0 2 0.5|1.53125" "16 0 1 0.5|0.5"; do
  args=${case%%|*}
  expect "easing value $args" "${case#*|}" "$("$dvtool" easing value $args)"
done

for args in "progress 1" "progress x 0.5" "progress 1 half" "value 4 0 1" "curve 1 0.5" ""; do
  "$dvtool" easing $args >/dev/null 2>&1
  expect "easing $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
