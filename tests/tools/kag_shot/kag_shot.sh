#!/usr/bin/env bash
# Usage: kag_shot.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES GOLDEN
#        [CASE SCRIPT FRAMES TOLERANCE]
# Draws the case's script (by default the stage case's fore.ks for 30
# frames, tolerance 2) at a quarter of 1920 x 1080 (480 x 270): the blue
# background shows at (24, 135) (left of the stage's red character, left of
# the first story frame's message), the picture matches GOLDEN within the
# tolerance per channel, and every "loadRequest <id>" of the log is later
# answered by "sync ok <id>" or "PopSyncReq <id>". A script the data folder
# does not hold fails the shot.
# Needs DISPLAY. With DRAVEL_UPDATE_GOLDEN=1 the golden is written instead
# of compared (look at the picture before keeping it).
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
golden=$6
case=${7:-stage}
script=${8:-fore.ks}
frames=${9:-30}
tolerance=${10:-2}
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/$case" "$work/$case" || fail "$case: mkkagdata exited $?"
status=0
"$dvtool" kag shot --data "$work/$case" --divide 2 --frames "$frames" --pixel 24,135 --golden "$golden" \
  --tolerance "$tolerance" "$script" >"$work/out" 2>"$work/log" || status=$?
[ "$status" -eq 0 ] || fail "dvtool exited $status ($(grep -v '^\[zym\]' "$work/log" | tail -n 3))"
grep -qx "pixel 24 135 0 0 255" "$work/out" || fail "the background pixel: $(grep '^pixel' "$work/out" || echo none)"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" != 1 ]; then
  grep -qx "golden match" "$work/out" || fail "the picture: $(grep '^golden' "$work/out" || echo 'no comparison')"
fi

requests=$(sed -n 's/.*loadRequest \([0-9][0-9]*\) .*/\1/p' "$work/log")
[ -n "$requests" ] || fail "no picture was requested"
for id in $requests; do
  answer=$(grep -n -E "(sync ok|PopSyncReq) $id\$" "$work/log" | head -n 1 | cut -d: -f1)
  asked=$(grep -n -E "loadRequest $id " "$work/log" | head -n 1 | cut -d: -f1)
  [ -n "$answer" ] && [ "$answer" -gt "$asked" ] || fail "picture request $id was never answered"
done

status=0
"$dvtool" kag shot --data "$work/$case" --frames 1 missing.ks >"$work/out" 2>"$work/log" || status=$?
expect "a missing script's exit code" 1 "$status"
grep -q "^dvtool: the script missing.ks is not in " "$work/log" || fail "a missing script: $(tail -n 1 "$work/log")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag shot: all checks passed"
