#!/usr/bin/env bash
# Usage: story_walk.sh walk DVTOOL SAMPLE OUT
#        story_walk.sh check OUT LINE...
# walk: walks every branch of the sample's story once (dvtool game walk, each
# walk on a copy of the folder) and writes the walk's lines to OUT, then
# "exit code N", the walk's exit code; fails only when no walk could run.
# check: expects each LINE among OUT's lines, so that several checks share
# the one long walk.
set -euo pipefail

if [ "${1:-}" = walk ] && [ $# = 4 ]; then
  dvtool=$2
  sample=$3
  out=$4
  export ALSOFT_DRIVERS=null
  # As for the player's checks: leak checking is off for the game's runs
  # (the walk's own processes inherit it); one check of a clean exit
  # (Player.CleanExitReportsNoLeak) covers it.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  rm -f "$out"
  status=0
  # A walk takes about a minute alone; a slow or busy machine gets room for
  # both within the check's time-out.
  "$dvtool" game walk --data "$sample" --seconds 800 >"$out.new" 2>"$out.log" || status=$?
  echo "exit code $status" >>"$out.new"
  mv "$out.new" "$out"
  cat "$out"
  grep -q '^branches ' "$out" || { echo "the walk printed no totals; its log: $out.log" >&2; exit 1; }
  exit 0
fi

if [ "${1:-}" = check ] && [ $# -ge 3 ]; then
  . "$(dirname "$0")/fixture_lines.sh"
  out=$2
  shift 2
  check_fixture_lines story_walk "$out" "$@"
fi

echo "usage: story_walk.sh walk DVTOOL SAMPLE OUT | check OUT LINE..." >&2
exit 2
