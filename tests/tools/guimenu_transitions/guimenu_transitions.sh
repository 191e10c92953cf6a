#!/bin/sh
# Menus opened through the queue (one after another) and the list (side by
# side), printed as "<update> <menu> <state>"; a time of 0 opens before the
# first update; a menu that is not in the root stops the run.
# usage: guimenu_transitions.sh DVTOOL ROOT
set -u
dvtool=$1
root=$2
. "$(dirname "$0")/../check.sh"

run() {
  "$dvtool" guimenu --root "$root" --dt 0.125 --updates 12 "$@"
}

out=$(run push A 0.5 push B 0.5) || fail "push exited $?"
expect "queued opens" "1 A open start
6 A opened
7 B open start
12 B opened" "$out"

out=$(run add A 0.5 add B 0.5) || fail "add exited $?"
expect "listed opens" "1 A open start
1 B open start
6 A opened
6 B opened" "$out"

out=$(run push C 0 add D 0.25) || fail "immediate open exited $?"
expect "immediate and listed opens" "0 C open start
0 C opened
1 D open start
4 D opened" "$out"

out=$(run push A 0.5 push absent 0.5 2>"$work/err")
expect "absent menu exit" 1 "$?"
expect "absent menu output" "" "$out"

for args in "push A" "push A -1" "add A x" "--open A push B 0.5" "--dt -1 push A 0.5"; do
  run $args >/dev/null 2>&1
  expect "guimenu $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
