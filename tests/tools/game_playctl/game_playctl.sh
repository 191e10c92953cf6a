#!/usr/bin/env bash
# Usage: game_playctl.sh DVTOOL
# 1. dvtool game playctl: one line per step (mode, icon, the speed the voices
#    play at, the stored sound speed); with "soundflag" bit value 4 the auto
#    speed reaches the voices, without it they stay at 1 while 1.3 is stored.
#    Fast mode from auto play and rewind from auto play give auto play back.
# 2. dvtool game scenename: special names, the generic route file and none;
#    a word that is not a triple is a usage error.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

# The output lines joined by '|', with "|exit N" added when dvtool fails.
lines() {
  local out status=0
  out=$("$dvtool" game "$@" 2>>"$work/err.log") || status=$?
  out=$(printf '%s\n' "$out" | paste -sd'|')
  [ "$status" = 0 ] || out="$out|exit $status"
  printf '%s' "$out"
}

expect "playctl with soundflag 4" \
  "AUTO icon2 1 1|AUTO icon3 1.3 1.3|FAST icon0 1 1|AUTO icon3 1.3 1.3|PAUSED icon3 1 1|AUTO icon3 1.3 1.3|NORMAL icon5 1 1|AUTO icon4 2 2|REWIND icon1 1 1|AUTO icon4 2 2|NORMAL icon5 1 1" \
  "$(lines playctl --soundflag 4 auto0 auto1 fast unfast pause resume stop auto2 rewind unrewind noauto)"
expect "playctl with soundflag 0" \
  "AUTO icon2 1 1|AUTO icon3 1 1.3|FAST icon0 1 1|AUTO icon3 1 1.3|PAUSED icon3 1 1|AUTO icon3 1 1.3|NORMAL icon5 1 1" \
  "$(lines playctl --soundflag 0 auto0 auto1 fast unfast pause resume stop)"

expect "scenename" \
  "プロローグ2日目.ks|none|ラストエピソード.ks|ミニ劇場その2.ks|none|ユンルート十五日目-02.ks" \
  "$(lines scenename 3,0,2 2,17,2 4,17,0 5,0,2 0,0,0 1,15,2)"
status=0
"$dvtool" game scenename 1,15 >/dev/null 2>&1 || status=$?
expect "scenename of a pair" 2 "$status"

[ "$failures" -eq 0 ]
