#!/usr/bin/env bash
# Usage: resident_commands.sh DVTOOL DATA_FOLDER
# dvtool resident runs both start-up batches over a copy of the data folder
# and prints their counts, and the not-found line when uiconst.epk is gone;
# dvtool scripttext name prints the pack names of two scenario names.
set -euo pipefail
dvtool=$1
data=$2
. "$(dirname "$0")/../check.sh"
cd "$work"
cp -r "$data" D

batch_lines() {
  "$dvtool" resident --data D 2>/dev/null | grep -E '^(LoadEpkAll|\[ERROR\])' || true
}

all_loaded='LoadEpkAll: success=8, fileNotFound=0, error=0'
expect "all files" "$(printf '%s\n' "$all_loaded" "$all_loaded")" "$(batch_lines)"

rm D/data/root/data/epk/uiconst.epk
expect "without uiconst" "$(printf '%s\n' \
  "[ERROR] epk file not found: $work/D/data/root/data/epk/uiconst.epk" \
  'LoadEpkAll: success=7, fileNotFound=1, error=0' \
  "$all_loaded")" "$(batch_lines)"

expect "name of abc" 4g0589gf6i9uodd5hvfkke2vri "$("$dvtool" scripttext name abc 2>/dev/null)"
expect "name of the empty text" 6k3m6dj3o0m82ej009j3mfggju "$("$dvtool" scripttext name '' 2>/dev/null)"

[ "$failures" -eq 0 ]
