#!/usr/bin/env bash
# Usage: game_datetitle.sh DVTOOL
# 1. The fast date title of "0731" with no route at speed 2 in frames of
#    1/16 s: shown after the 0.25 s start wait, fully in at 0.8125, held until
#    3.375 and faded out in 1 s of real time; a second show while it runs is
#    refused in the log and changes nothing.
# 2. An opening interlude at speed 1; an epilogue interlude that, with no
#    scenario to click it on, stays in its wait after the hold.
# 3. Malformed options are usage errors.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

# The lines of a datetitle run joined by '|', with "|exit N" added when dvtool
# fails; its log goes to $work/log.
lines() {
  local out status=0
  out=$("$dvtool" game datetitle "$@" 2>"$work/log") || status=$?
  out=$(printf '%s\n' "$out" | paste -sd'|')
  [ "$status" = 0 ] || out="$out|exit $status"
  printf '%s' "$out"
}

out=$(lines --kind 0 --text 0731 --day -1 --speed 2 --dt 0.0625 --again 1)
expect "fast date title" "state 2 at 0.3125|phase 1 at 0.8125|phase 2 at 3.375|idle at 4.375" "$out"
grep -q "cannot show date title" "$work/log" || fail "no 'cannot show date title' in the log: $(cat "$work/log")"

expect "opening interlude" "state 2 at 0.75|phase 1 at 1.75|phase 2 at 5.5|idle at 6.5" \
  "$(lines --kind 1 --text mirel --dt 0.25)"
expect "epilogue waits for the scenario" "state 2 at 1|phase 1 at 2|phase 3 at 6|showing at 600" \
  "$(lines --kind 1 --text epilogue_in --day 2 --dt 0.5)"

for bad in "--text 0731" "--kind 0 --text 0731 --dt 0" "--kind 0 --text 0731 --speed x" "--kind 0 --text"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" game datetitle $bad >/dev/null 2>&1 || status=$?
  expect "usage error for '$bad'" 2 "$status"
done

[ "$failures" = 0 ] && echo "game_datetitle: all checks passed"
exit "$failures"
