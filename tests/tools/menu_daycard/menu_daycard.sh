#!/bin/sh
# The story overlay's choice of window or card from outside: the calendar's
# turn from July to August, the returning interludes of a route, and the
# second card table, which shows a date window for "16-2".
# usage: menu_daycard.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

card() {  # card "MODE NAME ROUTE" EXPECTED
  expect "daycard $1" "$2" "$("$dvtool" menu daycard $1)"
}

card "0 0801 0" date_win_n
card "0 0731 0" date_win_n2
card "0 0810 0" date_win_n4
card "0 0415 1" date_win_n3
card "1 11-16-out 2" interlude_ro
card "1 11-16-out 1" interlude_o
card "1 16-2 0" interlude_n
card "1 16-2 1" interlude_w
card "1 mirel 0" opening
card "2 16-2 0" date_win_n
card "2 11-2 0" interlude_r

for args in "" "0 0801" "3 0801 0" "x 0801 0" "0 0801 y"; do
  if "$dvtool" menu daycard $args >/dev/null 2>&1; then
    fail "daycard '$args' accepted"
  fi
done
[ "$failures" -eq 0 ]
