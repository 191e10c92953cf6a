#!/usr/bin/env bash
# Usage: debug_top.sh DVTOOL BOOT_PROBE SAMPLE FIXTURES
# dvtool system debugtop over FIXTURES/debug_top/adapters.txt offers only the
# up Ethernet adapter's addresses; dvtool system debugwindow centres the boot
# menu's list on a 1280 x 720 screen; and the player, on a fresh copy of the
# built SAMPLE with the debug menu on, stops at the "dravel boot menu" (no
# later boot step runs) and shows it as FIXTURES/golden/debug_boot_menu.ppm;
# a second run chooses "game pad config" there and shows the pad
# configuration screen as FIXTURES/golden/pad_config.ppm.
# To rewrite the golden from the current player, with DISPLAY set:
#   DRAVEL_UPDATE_GOLDEN=1 ctest --test-dir build/test -R '^tools\.debug_top$'
set -u
dvtool=$1
probe=$(realpath "$2")
sample=$3
fixtures=$4
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
# As for the other player checks: leak checking is off for the player run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# --- 1. the addresses a direct connection may come through -----------------------
out=$("$dvtool" system debugtop --adapters "$fixtures/debug_top/adapters.txt" 2>/dev/null)
expect "debugtop addresses" "IP 192.168.1.5|IPv6 2001:db8::5" "$(printf '%s\n' "$out" | paste -sd'|')"
printf 'ETHERNET SIDEWAYS 10.0.0.1 -\n' >"$work/bad.txt"
"$dvtool" system debugtop --adapters "$work/bad.txt" >/dev/null 2>&1 && fail "debugtop took an unknown state"

# --- 2. the window's place --------------------------------------------------------
out=$("$dvtool" system debugwindow --screen 1280x720 --title "dravel boot menu" --items 10 2>/dev/null)
expect "window place" "x 484 y 80" "$(printf '%s\n' "$out" | sed -n 1p)"
expect "first entry" "item1 484 136" "$(printf '%s\n' "$out" | sed -n 2p)"
expect "entries" 11 "$(printf '%s\n' "$out" | wc -l)"

# --- 3. the boot stops at the menu -------------------------------------------------
: "${DISPLAY:?the player check needs an X display}"
golden=$fixtures/golden/debug_boot_menu.ppm
compare=(--golden "$golden" --tolerance 4)
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()
cp -r "$sample" "$work/data"
status=0
(cd "$work" && timeout 120 "$probe" --gl --data "$work/data" --window 480x270 --set dravel.disp_debug_menu=true \
  --log-level debug --boot --steps "frames:3; shot:debug_boot_menu.ppm" "${compare[@]}" \
  >"$work/output.txt" 2>"$work/run.log") || status=$?
expect "player exit code" 0 "$status"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$work/debug_boot_menu.ppm" "$golden" || fail "no shot to write the golden from"
else
  grep -qx "golden match" "$work/output.txt" || fail "the boot menu does not match: $(grep golden "$work/output.txt")"
fi
grep -qF '** state [DEBUG-TOP]' "$work/run.log" || fail "the boot did not reach DEBUG-TOP"
grep -qF '** state [DEBUG-LOGO]' "$work/run.log" && fail "a later boot step ran"
grep -qE '\]\[error\]|runtime error|Sanitizer' "$work/run.log" && fail "errors in the run's log"

# --- 4. the pad configuration from the menu ---------------------------------------
# The menu's entries are fixed in size, so only a window of the design size
# shows "game pad config" (the ninth); the click lands inside it.
item=$("$dvtool" system debugwindow --screen 1280x720 --title "dravel boot menu" --items 10 2>/dev/null | sed -n 's/^item9 //p')
click="$(( ${item% *} + 150 )),$(( ${item#* } + 20 ))"
pad_golden=$fixtures/golden/pad_config.ppm
pad_compare=(--golden "$pad_golden" --tolerance 4)
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && pad_compare=()
rm -rf "$work/data" && cp -r "$sample" "$work/data"
# The menu opens over half a second; 45 frames see it settled.
steps="frames:3; click:$click; until:log:[DEBUG-GAME-PAD-CONFIG] within 60; frames:45; shot:pad_config.ppm"
status=0
(cd "$work" && timeout 120 "$probe" --gl --data "$work/data" --window 1280x720 --set dravel.disp_debug_menu=true \
  --log-level debug --boot --steps "$steps" "${pad_compare[@]}" >"$work/pad_output.txt" 2>"$work/pad_run.log") ||
  status=$?
expect "pad configuration run exit code" 0 "$status"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$work/pad_config.ppm" "$pad_golden" || fail "no shot to write the pad golden from"
else
  grep -qx "golden match" "$work/pad_output.txt" ||
    fail "the pad configuration does not match: $(grep golden "$work/pad_output.txt")"
fi
grep -qE '\]\[error\]|runtime error|Sanitizer' "$work/pad_run.log" && fail "errors in the pad configuration run's log"

[ "$failures" = 0 ] && echo "debug_top: all checks passed"
exit "$failures"
