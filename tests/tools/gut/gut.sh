#!/bin/sh
# Layout documents from the command line: the XML and binary forms of one
# layout list the same entries, broken binary files give their load error, and
# the typed readers read texts as layouts have always been read.
# usage: gut.sh DVTOOL MKGUTB LAYER.gut
set -u
dvtool=$(realpath "$1")
mkgutb=$(realpath "$2")
layer=$3
. "$(dirname "$0")/../check.sh"

cp "$layer" "$work/layer.gut"
"$mkgutb" "$work/layer.gut" "$work/layer.gutb" || fail "mkgutb layer.gut"
"$dvtool" gut "$work/layer.gut" >"$work/xml.txt" || fail "dvtool gut layer.gut"
"$dvtool" gut "$work/layer.gutb" >"$work/bin.txt" || fail "dvtool gut layer.gutb"
[ "$(wc -l <"$work/xml.txt")" -eq 20 ] || fail "layer.gut: expected 20 entries, got $(wc -l <"$work/xml.txt")"
cmp -s "$work/xml.txt" "$work/bin.txt" || fail "entry lists differ: $(diff "$work/xml.txt" "$work/bin.txt")"

# A header with the magic and a stored size, padded with zeros to the size.
header() {  # header FILE BYTES STORED
  { printf 'GUTL'; printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($3 & 255)) $(($3 >> 8 & 255)) 0 0)"; } >"$1"
  head -c $(($2 - 8)) /dev/zero >>"$1"
}
header "$work/stored40.gutb" 36 40
header "$work/short.gutb" 28 28
header "$work/odd.gutb" 34 34
for case in "stored40.gutb 5" "short.gutb 5" "odd.gutb 15"; do
  set -- $case
  out=$("$dvtool" gut "$work/$1")
  rc=$?
  expect "$1 output" "load error $2" "$out"
  expect "$1 exit" 1 "$rc"
done
out=$(cd "$work" && "$dvtool" gut noext)
rc=$?
expect "noext output" "load error 3" "$out"
expect "noext exit" 1 "$rc"

for case in "color|FFG|f0 0f 00" "color|#00FF00|00 00 00" "color|0|00 00 00" "bool|TRUE|false" \
  "bool|true|true" "anchor|centertop|-1" "anchor|CenterTop|1" "style|Smiple|1" "style|None|100000" \
  "inputcode|R_Taack|28" "inputcode|Key_Enter|39" "inputbits|Stick_L_Left|0x00100000" "maskmode|Fade|0"; do
  reader=${case%%|*}
  rest=${case#*|}
  text=${rest%%|*}
  expect "gutvalue $reader $text" "${rest#*|}" "$("$dvtool" gutvalue "$reader" "$text" 2>/dev/null)"
done

[ "$failures" -eq 0 ]
