#!/usr/bin/env bash
# Usage: fl_core.sh DVTOOL
# dvtool fl writes numbers by the runtime's one rule, errors by their name,
# number and message, and vectors and points by their descriptions; it
# refuses an error number without a table entry. Events print their text
# forms, and window keys become the runtime's key and character codes.
# Query texts decode into URL variables or the error that refuses them,
# byte arrays hold little-endian values and text at one position,
# and file names land below the data path of a data folder.
set -uo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

expect "numtext" "0 1.5 100 0.1 1e+16 1.5e+20 1.5e-10 -2.25 0.0001 1e-05 1234567890123456 1.234567890123457e+18" \
  "$("$dvtool" fl numtext 0 1.5 100 0.1 1e16 1.5e20 1.5e-10 -2.25 0.0001 0.00001 1234567890123456 \
      1234567890123456789 2>/dev/null)"

entry=$("$dvtool" flmsg 2101 2>/dev/null)
expect "error 2101" "Error: Error #2101: ${entry#2101 }" "$("$dvtool" fl error 2101 2>/dev/null)"
expect "argument error 5" "ArgumentError: Error #5: m" "$("$dvtool" fl error --argument 5 m 2>/dev/null)"
expect "argument error 0" "ArgumentError: x" "$("$dvtool" fl error --argument 0 x 2>/dev/null)"

missing=$("$dvtool" fl error 3767 2>/dev/null)
expect "error 3767 exit" 1 "$?"
expect "error 3767" "no entry 3767" "$missing"

expect "vector" "Vector[1.5,2]" "$("$dvtool" fl vector 1.5 2 2>/dev/null)"
expect "point" "(x=0.1, y=0.3333333333333333)" "$("$dvtool" fl point 0.1 0.3333333333333333 2>/dev/null)"

expect "event" '[Event type="enterFrame" bubbles=false cancelable=false eventPhae=2]' \
  "$("$dvtool" fl event enterFrame 2>/dev/null)"
expect "resize" '[Event type="resize" bubbles=false cancelable=false eventPhae=2 oldWidth=800 oldHeight=600]' \
  "$("$dvtool" fl resize 800 600 2>/dev/null)"
expect "keys" "65 97 0 0
65 65 0 1
110 110 3 0
4294967295 61 3 0
4294967295 0 0 0
16 16 2 1" "$("$dvtool" fl key 65:0 65:1 330:0 336:0 96:0 344:1 2>/dev/null)"

expect "urlvars" "a=1&b=2
x=A++y
a=3
k=
a=x=y" "$("$dvtool" fl urlvars 'b=2&a=1' 'x=%41%2B+y' 'a=1&&a=3&' 'k=' 'a=x=y' 2>/dev/null)"
refused=$("$dvtool" fl urlvars novalue 2>/dev/null)
expect "urlvars novalue exit" 1 "$?"
expect "urlvars novalue" "Error: Error #2101: ${entry#2101 }" "$refused"

expect "bytes" "45 23 01 00 00 00" "$("$dvtool" fl bytes writeShort:74565 writeInt:1 hex 2>/dev/null)"
expect "bytes utf" "AB
5" "$("$dvtool" fl bytes hexin:EFBBBF4142 pos:0 readUTF pos 2>/dev/null)"
overflow=$("$dvtool" fl bytes pos:2147483647 writeByte:1 2>/dev/null)
expect "bytes past the limit exit" 1 "$?"
expect "bytes past the limit" "Error: FLByteArray_impl::StreamBuff::overflow  error" "$overflow"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
expect "datapath" "$data/data/fonts/a.ttf
$data/data/fonts/a.ttf
$data/data
$data/data" "$("$dvtool" fl datapath --data "$data" fonts/a.ttf //fonts/a.ttf / '' 2>/dev/null)"

[ "$failures" -eq 0 ]
