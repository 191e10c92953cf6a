#!/usr/bin/env bash
# Usage: new_game_to_first_page.sh BOOT_PROBE SAMPLE GOLDEN
# New game from the sample's title, in the desktop window at 960 x 540 on a
# fresh copy of the sample: the date title of the prologue's first day shows
# its date (a shot while the card is fully shown matches GOLDEN within 4);
# the first page's text begins within 300 game frames (5 s of the frame
# clock) of the New game press; and the page then completes.
# With DRAVEL_UPDATE_GOLDEN=1 the shot is written as the golden instead.
set -euo pipefail
probe=$1
sample=$2
golden=$3
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../tools/check.sh"
export ALSOFT_DRIVERS=null
# As for the boot checks: leak checking is off for the player runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# From the press, the frames up to the first text: the press and release of
# the key step, the wait for the date title's tag, the frames to the shot
# and the wait for the text.
bound=300
key_frames=2
shot_frames=98
# The card shows 1.5 s after the tag's first update (its start wait and
# fade in) and holds 1.25 s from the start of the fade in (the sample's
# "ing_daytitle_time"): 98 frames after the tag it is fully shown.
steps="until:view=title; until:log:onOpenedMenu : title; until:idle; frames:40; key:Return; frames:40; key:Return"
steps+="; until:log:@date_title within $bound; frames:$shot_frames; shot:date_title.ppm"
steps+="; until:text within $bound; until:page within 600"

compare=(--golden "$golden" --tolerance 4)
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()

cp -r "$sample" "$work/data"
status=0
(cd "$work" && timeout 600 "$probe" --gl --data "$work/data" --window 960x540 \
  --set dravel.disp_debug_string=false --log-level debug --steps "$steps" "${compare[@]}" \
  >"$work/trace.txt" 2>"$work/run.log") || status=$?
expect "player exit code" 0 "$status"
grep -q "did not hold" "$work/run.log" && fail "$(grep "did not hold" "$work/run.log")"

if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$work/date_title.ppm" "$golden" || fail "cannot write $golden"
else
  expect "golden matches" 1 "$(grep -c "golden match" "$work/trace.txt" || true)"
fi

mapfile -t waits < <(sed -n 's/^until held after \([0-9]*\) of .*/\1/p' "$work/trace.txt")
expect "bounded waits that held" 3 "${#waits[@]}"
if [ "${#waits[@]}" -ge 2 ]; then
  frames=$((key_frames + waits[0] + shot_frames + waits[1]))
  echo "New game to the first text: $frames frames (${waits[*]})"
  [ "$frames" -le "$bound" ] || fail "the first text began $frames frames after New game (at most $bound)"
fi

[ "$failures" -eq 0 ] && echo "new_game_to_first_page: all checks passed"
exit "$failures"
