#!/usr/bin/env bash
# Usage: game_scenes.sh PYTHON MKGAMEDATA BIN BOOT_PROBE DVTOOL FIXTURES
# BIN holds mkogv and mkfcd.
# 1. mkgamedata writes case scenes: the opening movie and the sound test's
#    effect made by their writers; a media path leaving the folder is refused.
# 2. The player's traced updates (--frames 2, so the shutdown's updates show
#    the flow): no boot keys "update 1: 0 1 3 4"; story_debug "update 1: 0
#    10"; debug_story_continue "update 1: 0 9" then "update 2: 8"; each run
#    ends with exit code 0.
# 3. dvtool game scenes: the transition table from scripted exit codes and
#    game-data presets; a malformed word is a usage error.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
dvtool=$5
fixtures=$6
. "$(dirname "$0")/../game_case.sh"
player_runs

# --- 1. the data folder ------------------------------------------------------
data=$work/scenes
game_case "$fixtures/game/scenes" "$data"
movie=$data/data/root/data/opv/op01.ogv
sound=$data/data/root/data/tolvan/release/root/resident/sound/se056.fcd
expect "movie container" "OggS" "$(head -c 4 "$movie" 2>/dev/null || true)"
[ -s "$sound" ] || fail "mkgamedata wrote no se056.fcd"
mkdir -p "$work/escape/data"
cp "$fixtures/game/scenes/data/dravel.config" "$work/escape/data/"
echo "mkfcd ../outside.fcd" >"$work/escape/media.txt"
"$python" "$mkgamedata" --bin "$bin" "$work/escape" "$work/escaped" 2>/dev/null &&
  fail "mkgamedata wrote a media file outside its folder"
[ -e "$work/outside.fcd" ] && fail "a media file was written outside the output folder"

# --- 2. the player's first updates -----------------------------------------------
trace() { # KEYS..: the traced updates of a two-frame run with these settings, then "exit N"
  local settings=() status=0 out
  for key in "$@"; do settings+=(--set "$key"); done
  out=$(timeout 120 "$probe" --data "$data" --frames 2 --trace scenes "${settings[@]}" 2>>"$work/run.log") ||
    status=$?
  printf '%s\nexit %s' "$out" "$status" | paste -sd'|'
}
expect "no boot keys" "update 1: 0 1 3 4|exit 0" "$(trace)"
expect "story_debug" "update 1: 0 10|exit 0" "$(trace story_debug=true)"
expect "debug_story_continue" "update 1: 0 9|update 2: 8|exit 0" "$(trace debug_story_continue=true)"

# --- 3. the transition table --------------------------------------------------------
expect "dvtool game scenes" "4 -> 7|4 -> 13 layout 1|7 -> 8|7 -> 4|5 -> 8 route 1|8 -> 17 -> 4" \
  "$("$dvtool" game scenes 4:3 4:4 7:2 7:1 5:e2 8:plain 2>/dev/null | paste -sd'|')"
expect "story restarts and the game quits" "8 -> 8|5 -> 8 route 5|4 -> 18" \
  "$("$dvtool" game scenes 8:jump 5:e5 4:exit 2>/dev/null | paste -sd'|')"
status=0
"$dvtool" game scenes 4 2>/dev/null || status=$?
expect "a word without its result" 2 "$status"

[ "$failures" = 0 ] && echo "game_scenes: all checks passed"
exit "$failures"
