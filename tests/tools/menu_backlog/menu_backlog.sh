#!/bin/sh
# The backlog from outside: a voice takes the text line that follows it and
# the same line recorded again is dropped; the 101st event overwrites the
# oldest; a line that is no event is refused.
# usage: menu_backlog.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

merged=$(printf 'voice a.ks vo_a_01 10\ntext a.ks t1 10\ntext a.ks t1 10\ntext a.ks t2 20\n' |
  "$dvtool" menu backlog feed 2>/dev/null)
expect "voice and its line" "a.ks t1 10 vo_a_01.fcd
a.ks t2 20 -" "$merged"

# A voice of another scenario keeps its own entry.
other=$(printf 'voice b.ks vo_b_01 3\ntext a.ks t1 3\n' | "$dvtool" menu backlog feed 2>/dev/null)
expect "voice of another scenario" "b.ks - 3 vo_b_01.fcd
a.ks t1 3 -" "$other"

i=1
while [ "$i" -le 101 ]; do echo "text a.ks k$i $i"; i=$((i + 1)); done >"$work/many.txt"
"$dvtool" menu backlog feed <"$work/many.txt" >"$work/many.out" 2>/dev/null || fail "101 events refused"
expect "entries kept" 100 "$(wc -l <"$work/many.out" | tr -d ' ')"
expect "oldest kept" "a.ks k2 2 -" "$(head -n 1 "$work/many.out")"
expect "newest" "a.ks k101 101 -" "$(tail -n 1 "$work/many.out")"

for bad in "voice a.ks v" "text a.ks t x" "page a.ks t 1" "text a.ks t 1 more"; do
  if echo "$bad" | "$dvtool" menu backlog feed >/dev/null 2>&1; then
    fail "event '$bad' accepted"
  fi
done
[ "$failures" -eq 0 ]
