#!/bin/sh
# The blurred background's plan from outside: a 1920 x 1080 screen is read as
# a square centred on it, halved, blurred with sigma 4 over its 16:9 band; a
# portrait screen is read centred sideways.
# usage: menu_blurplan.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

"$dvtool" menu blurplan 1920 1080 >"$work/landscape" || fail "blurplan 1920 1080 exit"
expect "1920x1080 plan" "read 1920x1920 at 0,-420
texture 960x960 sigma 4
l=3 r=3.4375 wi=2130440 wo=932068
band rows 210-749" "$(cat "$work/landscape")"

"$dvtool" menu blurplan 300 500 >"$work/portrait" || fail "blurplan 300 500 exit"
grep -qx "read 500x500 at -100,0" "$work/portrait" || fail "portrait read: $(head -1 "$work/portrait")"
# A narrow texture's sigma is below the square root of 2: one pixel and two
# fractional neighbours (l = 0).
grep -q "^l=0 " "$work/portrait" || fail "portrait box: $(sed -n 3p "$work/portrait")"

for args in "" "1920" "0 1080" "x 1080" "1920 1080 1"; do
  if "$dvtool" menu blurplan $args >/dev/null 2>&1; then
    fail "blurplan '$args' accepted"
  fi
done
[ "$failures" -eq 0 ]
