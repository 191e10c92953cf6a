#!/bin/sh
# The game-progress code from the command line, without resident tables.
# usage: gamedata.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

# Scenario names, parsed with route, day and index preset to -1: the last
# episode, a prologue day (ASCII digit), a mini theatre, and a day word
# without a route word (false, yet day and index written).
expect "gamedata name" "true route=4 day=17 index=0
true route=3 day=1 index=2
true route=5 day=1 index=3
false route=-1 day=11 index=5" "$(for name in ラストエピソード.ks プロローグ2日目.ks ミニ劇場その3.ks 十一日目-05.ks; do
  "$dvtool" gamedata name "$name" 2>/dev/null
done)"

for args in "" "name" "name a b" "names x"; do
  "$dvtool" gamedata $args >/dev/null 2>&1
  expect "gamedata $args exit" 2 "$?"
done

# Fresh user settings without any UICONST table: every fallback, written as
# the save data holds them and printed on one line with sorted keys (the
# first and the last of the 37 pin the order).
out=$("$dvtool" gamedata config-defaults 2>/dev/null)
expect "gamedata config-defaults exit" 0 "$?"
for member in '"soundflag": 12' '"textfont": 7' '"voiceonoff": -1' '"textbgalpha": 0.64999997615814209' \
  '"resolution": 2' '"mastervolume": 1.0' '"autotextskip": true'; do
  case "$out" in
    *"$member"*) ;;
    *) fail "gamedata config-defaults lacks $member: $out" ;;
  esac
done
case "$out" in
  '{"alreadyfontspeed": 0.5, '*'"voicevolume": 0.5}') ;;
  *) fail "gamedata config-defaults keys not sorted: $out" ;;
esac
"$dvtool" gamedata config-defaults extra >/dev/null 2>&1
expect "gamedata config-defaults extra exit" 2 "$?"

# Fresh autosave settings without any UICONST table: every switch on, each
# of the five moments with its remembered copy.
expect "gamedata autosave-defaults" '{"autosave": 1023, "daylinesave": true, "enableautosaveall": true}' \
  "$("$dvtool" gamedata autosave-defaults 2>/dev/null)"

# Companion numbers 0 to 9 and weapon numbers 0 to 17 to their slots: the
# companions' own order, weapons 3 and 4 trading places, 17 meaning none.
expect "gamedata slots" "talvek 0 7 1 2 3 4 5 6 9 8
weapon 0 1 2 4 3 5 6 7 8 9 10 11 12 13 14 15 16 17" "$("$dvtool" gamedata slots 2>/dev/null)"
"$dvtool" gamedata slots extra >/dev/null 2>&1
expect "gamedata slots extra exit" 2 "$?"

[ "$failures" -eq 0 ]
