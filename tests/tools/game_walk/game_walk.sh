#!/usr/bin/env bash
# Usage: game_walk.sh PYTHON MKGAMEDATA BIN DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk, mkfileinfo, mkogv and mkfcd.
# 1. The walk over case walk: the prologue, then the chapter's choice with
#    two options whose scenes join before the staff roll: two branches, both
#    reaching the ending, exit 0; the tags the scripts run ("p",
#    "showstaffrole") are not untouched, one they never run ("playmovie") is,
#    and neither the shrine's tags nor "undefined" are listed. The game's own
#    folder is not written (the walks play on copies).
# 2. One walk replaying the pick 1 takes the choice's second option.
# 3. A thousand unknown tags on the left path: at least five hundred error
#    lines more than the clean walk. The clean count varies from run to run,
#    by up to a hundred or two on a busy machine: the player logs a GL error
#    in each frame of its fades, and how many frames a fade takes depends on
#    the loader's thread.
# 4. A frame budget too small to reach the title: the walk is reported hung
#    and the exit code is 1.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
dvtool=$4
fixtures=$5
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
# As for the player's checks: leak checking is off for the game's runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

data=$work/walk
"$python" "$mkgamedata" --bin "$bin" "$fixtures/game/walk" "$data" || fail "mkgamedata exited $?"

# line OUTPUT PREFIX: the output's first line starting with PREFIX.
line() { printf '%s\n' "$1" | grep -m1 "^$2" || true; }
# untouched OUTPUT NAME: "yes" when NAME is among the untouched tags.
untouched() { line "$1" "untouched:" | tr ' ' '\n' | grep -qxF "$2" && echo yes || echo no; }

# --- 1. every branch of the clean case ------------------------------------------------
status=0
out=$("$dvtool" game walk --data "$data" 2>"$work/clean.log") || status=$?
expect "walk exit code" 0 "$status"
expect "branches" "branches 2" "$(line "$out" "branches ")"
expect "endings" "endings reached 2" "$(line "$out" "endings reached ")"
clean=$(line "$out" "error lines " | cut -d' ' -f3)
[ -n "$clean" ] || fail "no error lines count"
for tag in p showstaffrole; do
  expect "'$tag' ran" no "$(untouched "$out" "$tag")"
done
for tag in playmovie; do
  expect "'$tag' never ran" yes "$(untouched "$out" "$tag")"
done
for tag in undefined loadjinja knowJinjaInfo; do
  expect "'$tag' left out" no "$(untouched "$out" "$tag")"
done
[ -e "$data/data/udat_rel.bin" ] && fail "a walk wrote the game's own folder"

# --- 2. one walk with its pick replayed -----------------------------------------------------
copy=$work/one
cp -r "$data" "$copy"
status=0
out=$("$dvtool" game walk --data "$copy" --one 1 2>"$work/one.log") || status=$?
expect "one walk exit code" 0 "$status"
expect "the replayed pick" "walk choice 2 1 2 walkchap.fcf" "$(line "$out" "walk choice ")"

# --- 3. an unknown tag ----------------------------------------------------------------------
faulty=$work/faulty
cp -r "$data" "$faulty"
for i in $(seq 1000); do printf '@nosuchtag%d\n' "$i"; done >>"$faulty/data/root/data/tolvan/release/root/resident/walkchap-03.ks"
status=0
out=$("$dvtool" game walk --data "$faulty" 2>"$work/faulty.log") || status=$?
expect "faulty walk exit code" 0 "$status"
errors=$(line "$out" "error lines " | cut -d' ' -f3)
[ -n "$errors" ] && [ -n "$clean" ] && [ "$errors" -ge $((clean + 500)) ] ||
  fail "unknown tags gave error lines '$errors' against '$clean' without them"

# --- 4. a hang --------------------------------------------------------------------------------
status=0
out=$("$dvtool" game walk --data "$data" --frames 100 2>"$work/hung.log") || status=$?
expect "hung walk exit code" 1 "$status"
expect "the hung walk" "walk 1 hung: picks none" "$(line "$out" "walk 1 ")"
expect "branches of the hung walk" "branches 1" "$(line "$out" "branches ")"

[ "$failures" = 0 ] && echo "game_walk: all checks passed"
exit "$failures"
