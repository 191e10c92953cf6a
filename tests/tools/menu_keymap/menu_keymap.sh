#!/bin/sh
# The game action table of a key mode from outside: save and load puts
# Delete on R_Up and keeps it off the cancel action, the decide keys follow
# the decide button, and the two story modes differ in actions 0 and 38.
# usage: menu_keymap.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

# has ARGS LINE: the table of ARGS holds LINE as a whole line.
has() {
  if ! "$dvtool" menu keymap $1 >"$work/table"; then
    fail "menu keymap $1 exit"
  elif ! grep -qx "$2" "$work/table"; then
    fail "menu keymap $1: no line '$2'"
  fi
}

has "--mode 4" "4: 124 21"
has "--mode 4" "5: 125 55 9 1"
has "--mode 4" "6: 126 57 3 10"
has "--mode 4 --decide 0x20" "5: 125 57 3 10"
has "--mode 4 --decide 0x20" "6: 126 55 9 1"
has "--mode 0" "33: 125 1 21"
has "--mode 0" "38: 120 51 16"
has "--mode 1" "38: 51"
has "--mode 1" "0: 120 16"
has "--mode 0" "0: 120"

for args in "" "--mode 7" "--mode x" "--mode 1 --decide 0x10" "--mode"; do
  "$dvtool" menu keymap $args >/dev/null 2>&1
  expect "menu keymap $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
