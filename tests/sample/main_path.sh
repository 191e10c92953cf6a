#!/usr/bin/env bash
# Usage: main_path.sh BOOT_PROBE SAMPLE STEPS GOLDENS
# The sample's main path in the desktop window at 960 x 540, played by the
# steps of STEPS (main_path.txt) in a fresh copy of the sample: the
# prologue's first page, the kestle route's first choice and the staff
# roll's held last picture match GOLDENS/sample_first_page.ppm,
# sample_choice.ppm and sample_roll_end.ppm within 4 ("golden match"; the
# title's picture is the menu tour's); the gate road's page is quick-saved
# once and the quick load reads that file and page back ("Load
# Script(<file>, <page>, "); the staff roll that follows is ending 1, which
# unlocks "achievement_0001"; and the player exits 0 with a clean exit
# report (the story's fonts leave nothing behind).
# With DRAVEL_UPDATE_GOLDEN=1 the shots are written as the goldens instead
# of compared (look at them before keeping them).
set -euo pipefail
probe=$1
sample=$2
steps=$3
goldens=$4
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../tools/check.sh"
export ALSOFT_DRIVERS=null
# As for the boot checks: leak checking is off for the player runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

shots=(first_page choice roll_end)
compare=()
for shot in "${shots[@]}"; do
  compare+=(--golden "$goldens/sample_$shot.ppm")
done
compare+=(--tolerance 4)
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()

cp -r "$sample" "$work/data"
status=0
# The steps name their shots relative to the folder the probe runs in. The
# title's opening is seen at the debug level.
(cd "$work" && timeout 900 "$probe" --gl --data "$work/data" --window 960x540 \
  --set dravel.disp_debug_string=false --trace saves,achievements,endings --log-level debug \
  --steps "$steps" "${compare[@]}" >"$work/trace.txt" 2>"$work/run.log") || status=$?
expect "player exit code" 0 "$status"
if [ "$status" -ne 0 ]; then
  # Where the run stopped, for a failure seen only once.
  echo "--- the probe's last lines:"
  tail -n 8 "$work/trace.txt"
  echo "--- the log's last error lines:"
  grep -E '\]\[error\]|runtime error' "$work/run.log" | tail -n 8 || true
fi
report=$(grep -F "<OlMemoryProvider> peak:" "$work/run.log" || true)
case "$report" in
  *"/ leak: 0 blocks (0 bytes)") ;;
  *) fail "the exit report is not clean: '$report'" ;;
esac

if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  for shot in "${shots[@]}"; do
    cp "$work/$shot.ppm" "$goldens/sample_$shot.ppm" || fail "cannot write sample_$shot.ppm"
  done
else
  expect "golden matches" 3 "$(grep -c "golden match" "$work/trace.txt" || true)"
fi

saves=$(grep '^quick save ' "$work/trace.txt" || true)
expect "quick saves" 1 "$(printf '%s' "$saves" | grep -c '^quick save ' || true)"
saved=${saves#quick save }
file=${saved% *}
page=${saved##* }
[ -n "$saves" ] && { grep -qF "Load Script($file, $page, " "$work/run.log" ||
  fail "no 'Load Script($file, $page, ': $(grep -F 'Load Script(' "$work/run.log" || true)"; }
grep -qxF "ending 1" "$work/trace.txt" || fail "no 'ending 1' traced"
grep -qxF "achievement achievement_0001" "$work/trace.txt" || fail "no 'achievement achievement_0001' traced"

[ "$failures" -eq 0 ] && echo "main_path: all checks passed"
exit "$failures"
