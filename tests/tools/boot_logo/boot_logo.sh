#!/usr/bin/env bash
# Usage: boot_logo.sh MKINF BOOT_PROBE SAMPLE FIXTURES
# The player, on a fresh copy of the built SAMPLE with a release build
# marker, plays the logo movie, then shows the boot logo while the storage
# mounts: a tap moves it from its first picture to the second, which the run
# shows as FIXTURES/golden/boot_logo.ppm before it stops.
# To rewrite the golden from the current player, with DISPLAY set:
#   DRAVEL_UPDATE_GOLDEN=1 ctest --test-dir build/test -R '^tools\.boot_logo$'
set -u
mkinf=$1
probe=$(realpath "$2")
sample=$3
fixtures=$4
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
# As for the other player checks: leak checking is off for the player run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
: "${DISPLAY:?the player check needs an X display}"

exe=$work/exe
mkdir -p "$exe"
cp "$probe" "$exe/player"
cp "$fixtures/rootframe/dep.dat" "$fixtures/rootframe/ver.dat" "$exe/"
"$mkinf" rel "$exe/inf.dat"
cp -r "$sample" "$work/data"

golden=$fixtures/golden/boot_logo.ppm
compare=(--golden "$golden" --tolerance 4)
[ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ] && compare=()
# The first mount wait starts the display; the tap lands while the first
# picture shows and the second holds for ten seconds, far longer than the
# frames before the shot take.
steps="until:log:[DEBUG-DL-OBB-WAIT-MOUNT] within 3000; frames:5; click:240,135; frames:5; shot:boot_logo.ppm"
status=0
(cd "$work" && timeout 240 "$exe/player" --gl --data "$work/data" --window 480x270 --log-level debug --boot \
  --steps "$steps" "${compare[@]}" >"$work/output.txt" 2>"$work/run.log") || status=$?
expect "player exit code" 0 "$status"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$work/boot_logo.ppm" "$golden" || fail "no shot to write the golden from"
else
  grep -qx "golden match" "$work/output.txt" || fail "the boot logo does not match: $(grep golden "$work/output.txt")"
fi
# A release build logs nothing of its own; the sanitizers still would.
grep -qE 'runtime error|Sanitizer' "$work/run.log" && fail "sanitizer reports in the run's output"
grep -q "^until held after" "$work/output.txt" || fail "the first mount wait was never reached"

[ "$failures" = 0 ] && echo "boot_logo: all checks passed"
exit "$failures"
