#!/usr/bin/env bash
# Usage: focus.sh DVTOOL ROW3_TRACE
# `dvtool focus replay` over the row of three buttons: right pressed moves
# left to middle and middle to right, held alone it stops at the end, pressed
# again it wraps to the left; every move is a leave then an enter, no press.
# `dvtool focus cursor --move 500` glides 128 a frame and settles once. A
# trace line that is no frame stops the replay after the frames before it.
set -euo pipefail
dvtool=$1
trace=$2
. "$(dirname "$0")/../check.sh"

out=$("$dvtool" focus replay "$trace" 2>"$work/err") || fail "replay: exited $?: $(cat "$work/err")"
expect "replay" "$(printf '%s\n' "leave left" "enter middle" "left>middle" "leave middle" "enter right" \
  "middle>right" "-" "leave right" "enter left" "right>left")" "$out"

out=$("$dvtool" focus cursor --move 500 2>"$work/err") || fail "cursor: exited $?: $(cat "$work/err")"
expect "cursor" "$(printf '128 256 384 500\nsettled 1')" "$out"

printf '%s\n' '{"trigger": 2, "repeat": 2}' '{"repeat": -2}' '{}' >"$work/bad.jsonl"
rc=0
"$dvtool" focus replay "$work/bad.jsonl" >"$work/out" 2>"$work/err" || rc=$?
expect "bad frame: exit code" 1 "$rc"
expect "bad frame: frames before it" "$(printf 'leave left\nenter middle\nleft>middle')" "$(cat "$work/out")"
grep -qF "bad.jsonl:2: not a trace frame" "$work/err" || fail "bad frame: stderr: $(cat "$work/err")"

[ "$failures" -eq 0 ]
