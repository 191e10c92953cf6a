#!/usr/bin/env bash
# Usage: flowchart_nav.sh DVTOOL SAMPLE_DIR
# The sample's chart with every scene open: the fixed pad neighbours of
# "03day_2route_11" (up and left), and a decided scene answered yes: the
# jump target (day counted from 1) and, outside the story, the last pick;
# inside the story the jump flag instead; answered no, the same scene stays.
set -euo pipefail
dvtool=$1
sample=$2
. "$(dirname "$0")/../tools/check.sh"

nav() { # ARGS..: the output lines joined by '|'
  "$dvtool" menu flowchart nav --data "$sample" --set zym2.debug_open_flowchart=true --start 03day_2route_11 "$@" \
    2>>"$work/run.log" | paste -sd'|'
}
expect "up" "03day_0route_00" "$(nav up)"
expect "left" "02day_0route_12" "$(nav left)"
expect "decide yes" "ask|jump 2 4 11|last 2 4 11" "$(nav decide yes)"
expect "decide yes in the story" "ask|jump 2 4 11|flowchartJump 1|last -1 -1 -1" "$(nav --in-story decide yes)"
expect "decide no" "ask|03day_2route_11" "$(nav decide no)"
[ "$failures" -eq 0 ]
