#!/bin/sh
# A waiting mark from the command line: its delay, fade-in, a hide that turns
# the fade back from the alpha it reached, and bad arguments refused.
# usage: marktrace.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

printf 'dravel {\nfade_in_delay_sec: 0.5\nfade_in_sec: 1.0\nfade_out_sec: 1.0\nback_alpha_max: 1.0\n}\n' \
  >"$work/waiting.config"
expect "show, then hide during the fade-in" "2 0.00
3 0.00
3 0.25
3 0.50
5 0.25
0 0.00" "$("$dvtool" system marktrace "$work/waiting.config" --dt 0.25 --events show@0,hide@4 --frames 6)"
expect "a hide in the delay never shows" "2 0.00
0 0.00" "$("$dvtool" system marktrace "$work/waiting.config" --dt 0.25 --events show@0,hide@1 --frames 2)"

for args in "" "$work/waiting.config --dt" "$work/waiting.config --events blink@1" "$work/waiting.config --frames x"; do
  "$dvtool" system marktrace $args >/dev/null 2>&1
  expect "marktrace $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
