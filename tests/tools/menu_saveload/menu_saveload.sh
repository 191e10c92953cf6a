#!/bin/sh
# The save manager from outside (TZ=UTC): a well-formed record lists with
# its route, its time in local time and its picture; a 48-byte title lists
# with the error picture; removing every save asks the database for the
# quick-save slot first, then the numbered slots from the highest, and the
# list is empty afterwards.
# usage: menu_saveload.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

dir=$work/saves
title29=TTTTTTTTTTTTTTTTTTTTTTTTTTTTT
text28=XXXXXXXXXXXXXXXXXXXXXXXXXXXX
saveload() {
  "$dvtool" menu saveload --dir "$dir" "$@"
}

saveload save 3 --time 1700000000 --title "${title29}05day_1route_02_0012" --text "${text28}scene" --route 2 \
  2>/dev/null || fail "save 3 exit"
expect "one save" "3 route=2 time=2023/11/14 22:13:20 pic=05day_1route_02_0012.webp" "$(saveload list 2>/dev/null)"

saveload save 7 --time 1700000000 --title "${title29}TTTTTTTTTTTTTTTTTTT" --text "${text28}scene" --route 2 \
  2>/dev/null || fail "save 7 exit"
saveload save-ex 1 --time 1700000001 --title "${title29}05day_1route_02_0012" --route 1 2>/dev/null ||
  fail "save-ex 1 exit"
expect "a 48-byte title" "7 route=2 time=2023/11/14 22:13:20 pic=save_thumb_err_image.webp" \
  "$(saveload list 2>/dev/null | grep '^7 ')"

removals=$(saveload remove-all 2>&1 | sed -n 's/.*request to dravel: removeSaveDataRequest(\([0-9]*\)).*/\1/p' | tr '\n' ' ')
expect "removal order" "102 7 3 " "$removals"
expect "nothing listed after" "" "$(saveload list 2>/dev/null)"

status=0
saveload save 100 >/dev/null 2>&1 || status=$?
expect "a slot beyond 99 is a usage error" 2 "$status"

[ "$failures" -eq 0 ]
