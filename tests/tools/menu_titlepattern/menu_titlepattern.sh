#!/bin/sh
# The title's main-menu pattern from outside: no save is pattern 1, saves
# all inside the prologue once it was seen pattern 3 with the new game
# focused, saves before the prologue was seen 4, one save past it 5, and
# the cleared routes 6 on the last episode.
# usage: menu_titlepattern.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

pattern() {  # pattern EXPECTED ARGS...
  expected=$1
  shift
  expect "titlepattern $*" "$expected" "$("$dvtool" menu titlepattern "$@")"
}

pattern "pattern 1 focus btn_newgame"
pattern "pattern 2 focus btn_newgame" --prologue 1
pattern "pattern 3 focus btn_newgame" --saves 1 --prologue 1
pattern "pattern 4 focus btn_continue" --saves 1
pattern "pattern 5 focus btn_continue" --saves 1 --prologue 1 --outside 1
pattern "pattern 5 focus btn_continue" --saves 3 --prologue 1 --outside 1
pattern "pattern 6 focus btn_lastepisode" --saves 1 --clear 1
pattern "pattern 7 focus btn_lastepisode" --clear 1

for args in "--saves" "--saves x" "--saves 101" "--prologue 2" "--outside 2 --saves 1" "--other 1"; do
  # shellcheck disable=SC2086
  "$dvtool" menu titlepattern $args >/dev/null 2>&1
  expect "titlepattern $args exit" 2 "$?"
done
[ "$failures" -eq 0 ]
