#!/usr/bin/env bash
# Usage: story_bot.sh DVTOOL SAMPLE OUT LINE...
# Lets the story bot play two runs of the sample alone (dvtool game bot on a
# copy of the folder), writes its report and "exit code N" to OUT and expects
# each LINE among OUT's lines.
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: story_bot.sh DVTOOL SAMPLE OUT LINE..." >&2; exit 2; }
dvtool=$1
sample=$2
out=$3
shift 3
export ALSOFT_DRIVERS=null
# As for the story walk: the game's runs are not leak-checked here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
"$dvtool" game bot --data "$sample" --max-runs 2 --max-frames 20000 >"$out" 2>"$out.log" || status=$?
echo "exit code $status" >>"$out"
. "$(dirname "$0")/fixture_lines.sh"
check_fixture_lines story_bot "$out" "$@"
