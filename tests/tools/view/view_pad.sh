#!/bin/sh
# dvtool view pad over the pad fixture bound to the GUI root's menu_a: one
# press of pad right moves btnA's focus record along the horizontal edge
# (the edge 80 degrees off is not taken), with the navigation's log lines,
# and the drawn cursor goes to btnB's left edge at half its height.
# usage: view_pad.sh DVTOOL MKGUIROOT
set -u
dvtool=$(realpath "$1")
mkguiroot=$(realpath "$2")
. "$(dirname "$0")/../check.sh"
root=$(cd "$(dirname "$0")/../../.." && pwd)
fixtures="$root/tests/fixtures/view"

"$mkguiroot" "$fixtures/gui" "$work/gui" 2>"$work/err" || fail "mkguiroot exited $?: $(cat "$work/err")"

out=$("$dvtool" view pad "$work/gui" "$fixtures/pad.xml" menu_a "$fixtures/pad/right.jsonl" 2>"$work/log")
expect "pad right exit" 0 "$?"
expect "pad right state" "focus btnB
cursor 300 320" "$out"
lines=$(grep '^\[tvnview\]' "$work/log")
expect "pad right lines" "[tvnview] フォーカス遷移
[tvnview] btnA -> 
[tvnview] btnB" "$lines"

"$dvtool" view pad "$work/gui" "$fixtures/pad.xml" absent "$fixtures/pad/right.jsonl" >/dev/null 2>&1
expect "absent menu exit" 1 "$?"

[ "$failures" -eq 0 ]
