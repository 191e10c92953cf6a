#!/usr/bin/env bash
# Usage: idle_title_frame_cap.sh BOOT_PROBE SAMPLE
# The frame limiter at the idle title of a display without vertical sync
# (Xvfb has none): the sample in a fresh data folder, the desktop window on
# the player's own clock (boot_probe --real-time, so the limiter paces it as
# it paces the player), run to the title until it is idle and then 200
# frames more. Over the last 186 of them, counted from the probe's trace
# ("frame <monotonic us> <process CPU us>", one line a frame drawn): at most
# 62 frames are drawn per second of the player's monotonic clock (so they
# span 3 s at least), and the process uses less than half a core.
# The window is small: the software renderer shades every pixel of the
# title's full-screen pictures on the CPU, so its share grows with the
# window; the check is about the pacing and idle threads, not that fill
# rate. The debug overlay is off.
set -euo pipefail
probe=$1
sample=$2
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
# As for the boot checks: leak checking is off for the player runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cp -r "$sample" "$work/data"
status=0
timeout 240 "$probe" --gl --real-time --data "$work/data" --window 640x360 \
  --set dravel.disp_debug_string=false --trace frames \
  --steps "until:view=title; until:idle; frames:200" >"$work/trace.txt" 2>"$work/run.log" || status=$?
expect "player exit code" 0 "$status"

intervals=186
lines=$(grep -c '^frame ' "$work/trace.txt" || true)
if [ "$lines" -le "$intervals" ]; then
  fail "only $lines frames traced: $(tail -3 "$work/run.log")"
else
  # Frames a second and cores used, to two decimals.
  read -r fps cores < <(grep '^frame ' "$work/trace.txt" | tail -n $((intervals + 1)) |
    awk -v n="$intervals" 'NR == 1 { t0 = $2; c0 = $3 } END {
      printf "%.2f %.2f\n", n * 1e6 / ($2 - t0), ($3 - c0) / ($2 - t0) }')
  echo "idle title: $fps frames a second, $cores of a core"
  awk -v fps="$fps" 'BEGIN { exit !(fps <= 62) }' || fail "drew $fps frames a second (at most 62)"
  awk -v cores="$cores" 'BEGIN { exit !(cores < 0.5) }' || fail "used $cores of a core (less than 0.5)"
fi

[ "$failures" -eq 0 ] && echo "idle title frame cap: all checks passed"
exit "$failures"
