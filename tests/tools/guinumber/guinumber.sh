#!/bin/sh
# Each setter of a numerical node once: padded values without their sign,
# grouped numbers in both styles, prices with and without currency and
# padded fractions; a text of 20 characters is refused, leaving the text
# empty, with the node's warning on stderr; wrong command lines exit 2.
# usage: guinumber.sh DVTOOL
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"

check() {  # check EXPECTED ARGS...
  expected=$1
  shift
  out=$("$dvtool" gui number "$@" 2>"$work/err")
  expect "$* exit" 0 "$?"
  expect "$*" "$expected" "$out"
  grep -q "桁数オーバー" "$work/err" && fail "$*: refused: $(cat "$work/err")"
}

check "ppp42" --figures 5 --zero-padding value -42
check "42" value -42
check "1,234,567" separated 0 1234567
check "1.234.567" separated 3 1234567
check "ppp,p12" --figures 7 --zero-padding separated 0 12
check "u1,000" price 0 1000
check "e1.234,50" price 3 1234.5
check "pp3/p12" --figures 7 --zero-padding fraction 3 12
check "1234567890123456789" text 1234567890123456789

out=$("$dvtool" gui number text 12345678901234567890 2>"$work/err")
expect "overlong exit" 0 "$?"
expect "overlong text" "" "$out"
grep -q "NumericalNode::setNumber 桁数オーバー 20 > 19" "$work/err" ||
  fail "overlong: warning missing, stderr: $(cat "$work/err")"

for args in "number" "number value" "number value x" "number --figures 256 value 1" "number --figures" \
  "number --padding value 1" "number text" "number fraction 1" "number price 0 abc" "number sum 1 2"; do
  "$dvtool" gui $args >/dev/null 2>&1
  expect "gui $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
