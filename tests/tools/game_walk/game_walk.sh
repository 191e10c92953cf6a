#!/usr/bin/env bash
# Usage: game_walk.sh PYTHON MKGAMEDATA BIN DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk, mkfileinfo, mkogv and mkfcd.
# 1. The walk over case walk: the prologue, then the chapter's choice with
#    two options whose scenes join before the staff roll: two branches, both
#    reaching the one ending (counted once), no error line, exit 0; the tags the scripts run
#    ("p", "showstaffrole") are not untouched, one they never run
#    ("playmovie") is, and neither the shrine's tags nor "undefined" are
#    listed. The game's own folder is not written (the walks play on copies).
# 2. One walk replaying the pick 1 takes the choice's second option.
# 3. Three unknown tags on the left path: exactly three error lines.
# 4. A frame budget too small to even start the game (ten frames): the walk is reported hung
#    and the exit code is 1.
# 5. A walk's process that outlives its seconds is killed, reported failed,
#    and leaves nothing in the temporary folder.
# 6. A scene that waits at "s" for the button it shows: the walk presses it
#    and goes on after the button's label, back to the title.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
dvtool=$4
fixtures=$5
. "$(dirname "$0")/../game_case.sh"
# As for the player's checks: leak checking is off for the game's runs.
player_runs

# The case's menu layouts the scripts never open are empty, only there so
# that the player finds every layout it loads at start-up.
data=$work/walk
game_case "$fixtures/game/walk" "$data"
# Case 6's sources: the left path ends on a button wait, its picture packed
# beside the scripts.
button_src=$work/button-src
cp -r "$fixtures/game/walk" "$button_src"
echo "walkbutton 120 40 3060a0ff" >"$button_src/kag/images.txt"
cat >>"$button_src/kag/walkchap-03.ks" <<'END'
@locate x=100 y=100
@button graphic=walkbutton target=*pressed
@trans time=0
@wt
@s
*pressed
@laycount
END
button=$work/button
game_case "$button_src" "$button" "button case"
# The sound effects the story reads ahead (the player's resident ranges),
# one tiny sound under every name: written once and copied, as a writer run
# for each of the 132 would take longer than the walks.
sound=$data/data/root/data/tolvan/release/root/resident/sound
mkdir -p "$sound"
"$bin/mkfcd" "$work/se.fcd" --seconds 0.01 >/dev/null 2>&1 || fail "mkfcd exited $?"
for range in 83-127 131-134 136-155 159-161 163-164 167-167 169-169 173-173 223-232 263-265 273-277 284-284 \
             290-291 295-297 302-302 306-306 314-315 324-324 329-331 333-335 342-343 352-357 362-362 368-369 \
             371-371 382-382 384-385 417-417 426-427 430-431; do
  for number in $(seq "${range%-*}" "${range#*-}"); do
    cp "$work/se.fcd" "$(printf '%s/se%03d.fcd' "$sound" "$number")"
  done
done
# And the sixteen interface sounds, which the game windows play as they open
# and answer.
for name in se01_decide se02_cancel se03_switch_on se04_switch_off se05_window_open se06_brummel se07_tab \
            se08_reset se09_error se10_purchase se11_scroll se12_slider se13_slider_release se14_decide_title \
            se15_btnon se16_btnon_title; do
  cp "$work/se.fcd" "$sound/$name.fcd"
done
cp -r "$sound" "$button/data/root/data/tolvan/release/root/resident/"

# line OUTPUT PREFIX: the output's first line starting with PREFIX.
line() { printf '%s\n' "$1" | grep -m1 "^$2" || true; }
# untouched OUTPUT NAME: "yes" when NAME is among the untouched tags.
untouched() { line "$1" "untouched:" | tr ' ' '\n' | grep -qxF "$2" && echo yes || echo no; }
# listing FOLDER: every entry below FOLDER with its size and change time.
listing() { find "$1" -printf '%P %s %T@\n' | sort; }

# --- 1. every branch of the clean case ------------------------------------------------
before=$(listing "$data")
status=0
out=$("$dvtool" game walk --data "$data" 2>"$work/clean.log") || status=$?
expect "walk exit code" 0 "$status"
expect "branches" "branches 2" "$(line "$out" "branches ")"
expect "endings" "endings reached 1" "$(line "$out" "endings reached ")"
expect "error lines" "error lines 0" "$(line "$out" "error lines ")"
for tag in p showstaffrole; do
  expect "'$tag' ran" no "$(untouched "$out" "$tag")"
done
for tag in playmovie; do
  expect "'$tag' never ran" yes "$(untouched "$out" "$tag")"
done
for tag in undefined loadjinja knowJinjaInfo; do
  expect "'$tag' left out" no "$(untouched "$out" "$tag")"
done
[ "$before" = "$(listing "$data")" ] || fail "a walk wrote the game's own folder:
$(diff <(printf '%s\n' "$before") <(listing "$data") || true)"

# --- 2. one walk with its pick replayed -----------------------------------------------------
copy=$work/one
cp -r "$data" "$copy"
status=0
out=$("$dvtool" game walk --data "$copy" --one 1 2>"$work/one.log") || status=$?
expect "one walk exit code" 0 "$status"
expect "the replayed pick" $'\x1ewalk choice 2 1 2 walkchap.fcf' "$(line "$out" $'\x1ewalk choice ')"

# --- 3. unknown tags --------------------------------------------------------------------------
faulty=$work/faulty
cp -r "$data" "$faulty"
printf '@nosuchtag%d\n' 1 2 3 >>"$faulty/data/root/data/tolvan/release/root/resident/walkchap-03.ks"
status=0
out=$("$dvtool" game walk --data "$faulty" 2>"$work/faulty.log") || status=$?
expect "faulty walk exit code" 0 "$status"
expect "unknown tags' error lines" "error lines 3" "$(line "$out" "error lines ")"

# --- 4. a hang --------------------------------------------------------------------------------
status=0
out=$("$dvtool" game walk --data "$data" --frames 10 2>"$work/hung.log") || status=$?
expect "hung walk exit code" 1 "$status"
expect "the hung walk" "walk 1 hung: picks none" "$(line "$out" "walk 1 ")"
expect "branches of the hung walk" "branches 1" "$(line "$out" "branches ")"

# --- 5. a walk that runs out of time ----------------------------------------------------------
mkdir "$work/tmp"
status=0
out=$(TMPDIR=$work/tmp "$dvtool" game walk --data "$data" --seconds 1 2>"$work/slow.log") || status=$?
expect "slow walk exit code" 1 "$status"
expect "the slow walk" "walk 1 failed: still running after 1 s (picks none)" "$(line "$out" "walk 1 ")"
expect "left in the temporary folder" "" "$(ls -A "$work/tmp")"

# --- 6. a button to press -------------------------------------------------------------------
# A press that never lands leaves the walk at "s" until its frames run out.
status=0
out=$("$dvtool" game walk --data "$button" --frames 3000 --one 0 2>"$work/button.log") || status=$?
expect "button walk exit code" 0 "$status"
expect "the button wait ran" $'\x1ewalk tag s' "$(line "$out" $'\x1ewalk tag s$')"
expect "the tag after the button's label ran" $'\x1ewalk tag laycount' "$(line "$out" $'\x1ewalk tag laycount')"

[ "$failures" = 0 ] && echo "game_walk: all checks passed"
exit "$failures"
