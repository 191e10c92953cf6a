#!/usr/bin/env bash
# Usage: kag_quake_shock.sh DVTOOL
# A shock of 1000 ms with count 2 (one full period) and amplitude 10 moves
# the fore base by 10 x 0.75 x sin(pi/2) = 7.5 pixels at 250 ms and the fore
# picture layer by half of it; at 1000 ms both are back at 0. A quake with
# vmax 10 on a 1080-high screen takes the amplitude 2 x trunc(10 x 1.8) = 36
# (single precision; double would give 34), hmax 0 none. Wrong options are
# a usage error.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

out=$("$dvtool" kag shock --time 1000 --count 2 --amp 10,10 --at 250,1000 2>"$work/log") ||
  fail "shock exited $? ($(tail -n 3 "$work/log"))"
expect "shock offsets" "250 base 7.5 7.5 image 3.75 3.75
1000 base 0 0 image 0 0" "$out"

out=$("$dvtool" kag quake --height 1080 --vmax 10 --hmax 0 2>"$work/log") ||
  fail "quake exited $? ($(tail -n 3 "$work/log"))"
expect "quake amplitudes" "vamp 36 hamp 0" "$out"

for args in "shock --time 0 --count 2 --amp 10,10 --at 250" "shock --time 1000 --count 2 --amp 10 --at 250" \
  "quake --height 1080 --vmax x --hmax 0" "quake --height 1080"; do
  status=0
  # shellcheck disable=SC2086
  "$dvtool" kag $args >/dev/null 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "kag $args was accepted"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag quake and shock: all checks passed"
