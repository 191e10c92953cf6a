#!/usr/bin/env bash
# Usage: kag_selfjump.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL CASE
# Plays two frames of a label that jumps to itself. Without a bound on the
# spans of a frame the first frame never ends; `timeout` turns that into a
# failure instead of a hung test run (the bound is far above what two
# frames need, even under the sanitizers).
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
source=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$source" "$work/case" || fail "mkkagdata exited $?"
status=0
timeout 120 "$dvtool" kag run --data "$work/case" --frames 2 selfjump.ks >"$work/out" 2>"$work/log" || status=$?
expect "dvtool exit status" 0 "$status"
warnings=$(grep -c 'selfjump.ks: a frame ran 20000 spans without a wait, at label \*loop' "$work/log" || true)
expect "warnings naming the file and the label" 1 "$warnings"

[ "$failures" -eq 0 ] || { tail -n 5 "$work/log" >&2; echo "$failures failure(s)" >&2; exit 1; }
echo "kag self-jump: all checks passed"
