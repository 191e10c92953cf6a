#!/usr/bin/env bash
# Usage: kag_story_modes.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# modes.ks under --switches: every command's first call prints "T COMMAND
# ATTRIBUTES" and then the switches as "NAME VALUE" lines. In demo mode the
# line wait ends once 950 ms have passed and the page wait once 3000 ms have
# (in 50 ms frames: after 1000 and 3050 ms); "enable" switches only for the
# exact words; the unlock logs and queues its id, and nothing without one.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/movers" "$work/movers" ||
  fail "movers: mkkagdata exited $?"

"$dvtool" kag run --data "$work/movers" --frames 120 --dt 0.05 --switches modes.ks \
  >"$work/modes.out" 2>"$work/modes.log" || fail "modes.ks: dvtool exited $? ($(tail -n 3 "$work/modes.log"))"

# The command lines: the time each command first ran, then its name.
expect "modes.ks commands" "0 demomode
0 l
1000 p
4050 demomode_off
4050 setantiquakemode enable=TRUE
4050 setantiquakemode enable=true
4050 unlockachievement id=achievement_0007
4050 unlockachievement
4050 setwipemode offset=true
4050 setwipemode offset=yes" "$(grep -E '^[0-9]+ ' "$work/modes.out")"

after() {  # after COMMAND NAME: the switch NAME's value printed after COMMAND
  awk -v command="$1" -v name="$2" '
    /^[0-9]+ / { current = substr($0, index($0, " ") + 1); next }
    current == command && $1 == name { print $2; exit }' "$work/modes.out"
}
expect "switches after demomode" "1 1 1" "$(after demomode demo) $(after demomode demobit) $(after demomode textspeed)"
expect "switches after demomode_off" "0 0 0" \
  "$(after demomode_off demo) $(after demomode_off demobit) $(after demomode_off textspeed)"
expect "antiquake after enable=TRUE" "0" "$(after "setantiquakemode enable=TRUE" antiquake)"
expect "antiquake after enable=true" "1" "$(after "setantiquakemode enable=true" antiquake)"
expect "wipeoffset after offset=true, yes" "1 0" \
  "$(after "setwipemode offset=true" wipeoffset) $(after "setwipemode offset=yes" wipeoffset)"

expect "queued once, by the unlock with an id" "unlockachievement id=achievement_0007|queued achievement_0007" \
  "$(grep -E '^(queued|[0-9]+ unlock)' "$work/modes.out" | grep -B1 '^queued' | sed 's/^[0-9]* //' | paste -sd'|')"
grep -q "unlockAchievement <achievement_0007>" "$work/modes.log" || fail "modes.ks: the unlock was not logged"

for args in "--switches --trace" "--switches --layers"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" kag run --data "$work/movers" $args modes.ks >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "kag run $args was accepted"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag story modes: all checks passed"
