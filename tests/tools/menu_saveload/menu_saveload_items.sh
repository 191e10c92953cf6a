#!/bin/sh
# The save and load menus' items from outside: after saves to slots 3, 7 and
# 5 (times 100, 300, 200) and an auto-save, the save menu lists its new-save
# entry and then the slots newest first; the load menu lists the auto-save
# first only while auto-saving is on.
# usage: menu_saveload_items.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

dir=$work/saves
saveload() {
  "$dvtool" menu saveload --dir "$dir" "$@" 2>/dev/null
}

saveload save 3 --time 100 || fail "save 3 exit"
saveload save 7 --time 300 || fail "save 7 exit"
saveload save 5 --time 200 || fail "save 5 exit"
saveload save-ex 0 --time 400 || fail "auto-save exit"
saveload save-ex 1 --time 500 || fail "quick-save exit"
expect "save menu" "new 7 5 3" "$(saveload items save)"
expect "load menu with auto-saving on" "auto 7 5 3" "$(saveload items load --autosave on)"
expect "load menu with auto-saving off" "7 5 3" "$(saveload items load --autosave off)"

status=0
saveload items load >/dev/null || status=$?
expect "the load items need the auto-save switch" 2 "$status"

[ "$failures" -eq 0 ]
