#!/usr/bin/env bash
# Usage: flowchart_setup.sh DVTOOL SAMPLE_DIR
set -euo pipefail
dvtool=$1
sample=$2
. "$(dirname "$0")/../tools/check.sh"

run() { # ARGS..: the output lines joined by '|'
  "$dvtool" menu flowchart setup --data "$sample" "$@" 2>>"$work/run.log" | paste -sd'|'
}
# The first view shows the chart from its top left; with every scene open
# the first Kestle scene's band is brought into view below the prologue's.
expect "the first prologue scene" "open 1 locked 1 links 1|view at 0 0" "$(run --saw プロローグ1日目)"
expect "every scene by the switch" "open 716 locked 0 links 843|view at 0 120|achievement achievement_0020" \
  "$(run --set zym2.debug_open_flowchart=true)"
[ "$failures" -eq 0 ]
