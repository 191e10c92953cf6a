#!/bin/sh
# The game frames' runner from the command line: a child's results call by
# call with its exit code, a two-level chain quit from the root (leaf first,
# then -5 once and -1), a child whose termination fails, the main frame's
# content fit and aspect fix, and bad arguments.
# usage: game_runner.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

for case in "init:0,1 update:0,3 term:0,1|0 0 0 0 1 child=3" \
  "init:1 update:3 term:1|0 1 child=3" \
  "init:1 update:-4 term:1|0 1 child=0" \
  "init:0,-2|0 -2 child=0" \
  "update:5 term:0,-3|0 0 -3 child=5"; do
  script=${case%%|*}
  expect "runner --child '$script'" "${case#*|}" "$("$dvtool" game runner --child "$script" 2>/dev/null)"
done

nl='
'
expect "runner --chain 2 --quit-at 2" "terminate grandchild${nl}terminate child${nl}-5${nl}-1" \
  "$("$dvtool" game runner --chain 2 --quit-at 2)"
expect "runner --chain 3 --quit-at 5" \
  "terminate great-grandchild${nl}terminate grandchild${nl}terminate child${nl}-5${nl}-1" \
  "$("$dvtool" game runner --chain 3 --quit-at 5)"

expect "fit" "1920 1080 0 0${nl}1920 1080 320 0${nl}1080 1920 0 0${nl}1000 1000 0 0" \
  "$("$dvtool" game fit 1920x1080 2560x1080 1080x1920 1000x1000)"
expect "aspect" "960 960 1${nl}720 960 0${nl}720 720 0${nl}720 720 0" "$("$dvtool" game aspect 4x3 old 16x9 '')"

"$dvtool" game runner --child "update:0" >/dev/null 2>&1
expect "a child that never finishes" 1 "$?"
for args in "runner" "runner --child" "runner --child init:x" "runner --child walk:1" "runner --chain 0 --quit-at 1" \
  "runner --chain 2" "fit" "fit 0x1080" "aspect"; do
  "$dvtool" game $args >/dev/null 2>&1
  expect "game $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
