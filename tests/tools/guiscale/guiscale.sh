#!/bin/sh
# The layout scale from the command line with the engine's limits (720, 960):
# a 16:9 window unclamped, a wider one clamped at the sides, the design size
# itself, a square one clamped above and below; then wrong command lines.
# usage: guiscale.sh DVTOOL
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"

while IFS='|' read -r args expected; do
  out=$("$dvtool" guiscale $args) || fail "guiscale $args exited $?"
  expect "guiscale $args" "$expected" "$out"
done <<'CASES'
--limits 720,960 --design 1280x960 --screen 1920x1080|scale 1.5 W 1920 H 1080 clamped 0
--limits 720,960 --design 1280x960 --screen 2560x1080|scale 1.5 W 1920 H 1080 clamped 1
--limits 720,960 --design 1280x960 --screen 1280x960|scale 1 W 1280 H 960 clamped 0
--limits 720,960 --design 1280x960 --screen 1000x1000|scale 0.78125 W 1000 H 750 clamped 1
CASES

for args in "" "--screen" "--screen 1024" "--screen 0x768" "--screen 1024x768 --limits 720" \
  "--screen 1024x768 --design 0x960" "--limits 720,960" "--screen 1024x768 --size 1"; do
  "$dvtool" guiscale $args >/dev/null 2>&1
  expect "guiscale $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
