#!/usr/bin/env bash
# Usage: story_walk.sh DVTOOL SAMPLE LINE...
# Walks every branch of the sample's story (dvtool game walk, each walk on a
# copy of the folder) and expects a clean end (exit code 0: no walk hung or
# failed) and each LINE among the walk's lines.
set -euo pipefail
dvtool=$1
sample=$2
shift 2
. "$(dirname "$0")/../tools/check.sh"
export ALSOFT_DRIVERS=null
# As for the player's checks: leak checking is off for the game's runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

status=0
out=$("$dvtool" game walk --data "$sample" 2>"$work/walk.log") || status=$?
expect "walk exit code" 0 "$status"
for wanted in "$@"; do
  printf '%s\n' "$out" | grep -qxF "$wanted" || fail "no line '$wanted' in:
$out"
done
[ "$failures" = 0 ] && echo "story_walk: all checks passed"
exit "$failures"
