#!/bin/sh
# Files of 1, 4095 and 4097 bytes (below, at and past one 4,096-byte element)
# come out of the GUI's file functions byte for byte; a missing file, an
# empty one (the file layer opens no empty file) and wrong command lines fail.
# usage: guicat.sh DVTOOL
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"

for size in 1 4095 4096 4097 12289; do
  head -c "$size" /dev/urandom >"$work/in_$size"
  "$dvtool" gui cat "$work/in_$size" >"$work/out_$size" || fail "gui cat of $size bytes exited $?"
  cmp -s "$work/in_$size" "$work/out_$size" || fail "gui cat of $size bytes changed the bytes"
done

# Doubled separators in the name are collapsed by the built-in access.
"$dvtool" gui cat "$work//in_1" >"$work/out_doubled" || fail "gui cat with a doubled separator exited $?"
cmp -s "$work/in_1" "$work/out_doubled" || fail "gui cat with a doubled separator changed the bytes"

"$dvtool" gui cat "$work/missing" >"$work/out_missing" 2>/dev/null
expect "gui cat of a missing file exit" 1 "$?"
[ -s "$work/out_missing" ] && fail "gui cat of a missing file wrote something"
: >"$work/empty"
"$dvtool" gui cat "$work/empty" >/dev/null 2>&1
expect "gui cat of an empty file exit" 1 "$?"

for args in "cat" "cat a b" "" "dog $work/in_1"; do
  "$dvtool" gui $args >/dev/null 2>&1
  expect "gui $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
