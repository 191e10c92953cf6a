#!/usr/bin/env bash
# The player with the sample game's view definition: the debug text shows
# the view system's version and the engine Service on its root view, and the
# log has no missing-root-view line.
# Usage: view_debug_text.sh MKINF BOOT_PROBE FIXTURES SAMPLE_DEFINITION
set -euo pipefail
mkinf=$1
probe=$2
fixtures=$3
definition=$4
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../boot/probe_data.sh"
make_probe_data "$mkinf" "$probe" "$fixtures"
mkdir -p "$data/data/root/system"
cp "$definition" "$data/data/root/system/dravel.tvnview.xml"

status=0
timeout 60 "$exe/player" --data "$data" --script standby=1,logo=1,obb=1,patch=1,account=1 \
  --close-after 3 --capture-debug-text "$work/text" >/dev/null 2>"$work/run.err" || status=$?
expect "exit code" 0 "$status"
grep -qE '^-?[0-9]+ VIEW VER=0\.2$' "$work/text" || fail "no 'VIEW VER=0.2' line: $(grep -m3 VIEW "$work/text" || true)"
grep -qE '^-?[0-9]+ VIEW<dravel>: tvnview$' "$work/text" || fail "no 'VIEW<dravel>: tvnview' line"
if grep -qF 'ルートの View' "$work/run.err" "$data/data/run.log" 2>/dev/null; then
  fail "the root view was reported missing"
fi

[ "$failures" = 0 ] && echo "view debug text: all checks passed"
exit "$failures"
