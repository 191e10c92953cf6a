#!/usr/bin/env bash
# Usage: game_saves.sh PYTHON MKGAMEDATA BIN BOOT_PROBE FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo. Each run gets a fresh copy of
# the data folder mkgamedata writes from case save (the launch jump into a
# chapter of five pages), and the save database is written there.
# 1. With DISPLAY set, the desktop window at 320 x 180: F6 on a page
#    waiting, and again on the same page once nothing is pending: one
#    "quick save <file> <page>" and one "message string_msg_qsave", and the
#    second press is refused with the error sound only; the run exits 0.
#    Then a short run's shot of the first page (the engine's debug text on,
#    so the frame is not blank): a binary PPM of the window's size, and a
#    golden of another size is a mismatch with exit code 1.
# 2. A run that turns the chapter's first page with "." (unread text: the
#    page plays out at speed, "story 3>16" then "story 16>3") and is closed
#    on the second page logs "autosave triggerd [AUTO_SAVE_TIMING_EXIT]",
#    traces the position it saved (page 1) and exits 0; the next run in the
#    same folder with debug_story_continue continues from that autosave:
#    "Load Script(<file>, <page>, <line>)" with the traced file and page.
# 3. "a" four times then "." on unread text: "switchAutoPlay 1" and
#    "switchAutoPlay 0" once each (auto at speeds 0, 1, 2, then off), and
#    the release of "." starts the page skip ("story 3>16").
# 4. The probe refuses bad steps and options with a usage error.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
probe=$4
fixtures=$5
. "$(dirname "$0")/../game_case.sh"
player_runs

game_case "$fixtures/game/save" "$work/case"
# new_data NAME: a fresh copy of the case's data folder.
new_data() {
  cp -r "$work/case" "$work/$1"
  echo "$work/$1"
}

# count TEXT FILE: the lines of FILE that are exactly TEXT.
count() { grep -cxF "$1" "$2" || true; }

chapter="プロローグ1日目.ks"

# --- 1. the quick save, twice on one page, and a shot -----------------------------
if [ -n "${DISPLAY:-}" ]; then
  data=$(new_data quick)
  status=0
  timeout 200 "$probe" --gl --window 320x180 --data "$data" --trace saves,messages,sounds \
    --steps "until:page; key:F6; until:idle; key:F6; frames:30" \
    >"$work/quick.out" 2>"$work/quick.log" || status=$?
  expect "quick save run exit code" 0 "$status"
  expect "quick save lines" 1 "$(grep -c '^quick save ' "$work/quick.out" || true)"
  grep -qxF "quick save $chapter 0" "$work/quick.out" || fail "no 'quick save $chapter 0': $(cat "$work/quick.out")"
  expect "quick save notices" 1 "$(count "message string_msg_qsave" "$work/quick.out")"
  # The refused second press makes the error sound, once.
  expect "error sounds after the save" 1 \
    "$(sed -n '/^quick save /,$p' "$work/quick.out" | grep -cxF "create se09_error.fcd 1" || true)"

  data=$(new_data shot)
  printf 'P3\n1 1\n255\n0 0 0\n' >"$work/tiny.ppm"
  status=0
  timeout 200 "$probe" --gl --window 320x180 --data "$data" --set dravel.disp_debug_string=true \
    --until page --shot "$work/page.ppm" --golden "$work/tiny.ppm" >"$work/shot.out" 2>"$work/shot.log" || status=$?
  # The golden is compared once the player has ended normally.
  expect "golden mismatch exit code" 1 "$status"
  expect "golden line" 1 "$(count "golden mismatch: size 320x180, golden 1x1" "$work/shot.out")"
  expect "shot header" "P6 320 180 255" "$(head -n 3 "$work/page.ppm" | tr '\n' ' ' | sed 's/ $//')"
  expect "shot size" $((15 + 320 * 180 * 3)) "$(stat -c %s "$work/page.ppm")"
  colours=$(tail -c +16 "$work/page.ppm" | od -An -v -tu1 -w3 | sort -u | wc -l)
  [ "$colours" -gt 1 ] || fail "the shot is of one colour"
else
  echo "game_saves: no DISPLAY, the quick save run is skipped"
fi

# --- 2. the exit autosave and the continue ----------------------------------------
data=$(new_data continue)
status=0
# Closed on the second page: a frame count alone would also count the
# start-up's frames, which vary with the machine. The few frames after it
# let the page skip end.
timeout 200 "$probe" --data "$data" --trace saves,story --steps "until:page; key:period; until:page; frames:10" \
  --log-level info >"$work/exit.out" 2>"$work/exit.log" || status=$?
expect "exit autosave run exit code" 0 "$status"
expect "page skip ended" 1 "$(count "story 16>3" "$work/exit.out")"
grep -qF "autosave triggerd [AUTO_SAVE_TIMING_EXIT]" "$work/exit.log" || fail "no exit autosave logged"
# The exit autosave is the run's last save.
saved=$(grep '^autosave ' "$work/exit.out" | tail -n 1 | sed 's/^autosave //')
saved_file=${saved% *}
saved_page=${saved##* }
expect "exit autosave file" "$chapter" "$saved_file"
expect "exit autosave page" 1 "$saved_page"
status=0
timeout 200 "$probe" --data "$data" --set debug_story_continue=true --until 'log:Load Script(' --close-after 60 \
  --log-level info >/dev/null 2>"$work/continue.log" || status=$?
expect "continue run exit code" 0 "$status"
grep -qF "Load Script($saved_file, $saved_page, " "$work/continue.log" ||
  fail "no 'Load Script($saved_file, $saved_page, <line>)': $(grep -F 'Load Script' "$work/continue.log" || true)"

# --- 3. auto play and the page skip -----------------------------------------------
data=$(new_data auto)
status=0
timeout 200 "$probe" --data "$data" --trace story --log-level info \
  --steps "until:page; key:a; key:a; key:a; key:a; key:period" >"$work/auto.out" 2>"$work/auto.log" || status=$?
expect "auto play exit code" 0 "$status"
expect "switchAutoPlay 1" 1 "$(grep -cF "switchAutoPlay 1" "$work/auto.log" || true)"
expect "switchAutoPlay 0" 1 "$(grep -cF "switchAutoPlay 0" "$work/auto.log" || true)"
expect "page skip" 1 "$(count "story 3>16" "$work/auto.out")"

# --- 4. usage errors ----------------------------------------------------------------
for args in "--steps until:nothing" "--steps key:NoSuchKey" "--window 640x360" "--shot $work/a.ppm" \
  "--until page --golden $work/g.ppm" "--trace saves,colours"; do
  status=0
  # shellcheck disable=SC2086
  "$probe" $args 2>/dev/null || status=$?
  expect "boot_probe $args" 2 "$status"
done

[ "$failures" = 0 ] && echo "game_saves: all checks passed"
exit "$failures"
