#!/bin/sh
# A layer's screen fit from the command line: bars above and below on a
# narrow screen, bars at the sides on a wide one, odd sides made even, a
# portrait layer, a design without area refused, and wrong command lines.
# usage: guifit.sh DVTOOL
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"

while IFS='|' read -r args expected; do
  out=$("$dvtool" guifit $args) || fail "guifit $args exited $?"
  expect "guifit $args" "$expected" "$out"
done <<'CASES'
--screen 1024x768 --limits 720,720 --design 1280x720|screen 1024x768 used 1024x576 clip 0 96 1024 672
--screen 2400x1080 --limits 590,0|screen 2400x1080 used 2343x1080 clip 28 -118 2371 1198
--screen 1920x1081 --limits 0,0|screen 1920x1082 used 1920x1082 clip 0 0 0 0
--screen 1920x1080|screen 1920x1080 used 1920x1080 clip 0 0 0 0
--screen 768x1024 --limits 720,720 --design 720x1280 --orientation 0|screen 768x1024 used 576x1024 clip 96 0 672 1024
--design 1280x960 --limits -1,720 --screen 1024x768|screen 1024x768 used 1024x576 clip 0 96 1024 672
CASES

out=$("$dvtool" guifit --screen 1024x768 --design 0x720 2>"$work/err")
rc=$?
expect "zero design exit" 1 "$rc"
expect "zero design output" "" "$out"
grep -q "widget fit refused" "$work/err" || fail "zero design: no log line in '$(cat "$work/err")'"

for args in "" "--screen" "--screen 1024" "--screen 0x768" "--screen 1024x768 --limits 720" \
  "--screen 1024x768 --orientation 2" "--screen 1024x768 --design 1280" "--limits 0,0" "--screen 1024x768 --size 1"; do
  "$dvtool" guifit $args >/dev/null 2>&1
  expect "guifit $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
