#!/usr/bin/env bash
# Usage: hid_trace.sh HID_TRACE FIXTURES
# Replays the HID traces and compares every delivered listener call with the
# expected lines: the right button as a two-point touch and its drag, clicks
# within one frame, folded cancels, keys, and a frame that overflows the
# queue (one cancel per listener, keys kept, the next frame ordinary).
set -euo pipefail
tool=$1
fixtures=$2
. "$(dirname "$0")/../check.sh"

expect_run() { # WHAT EXPECTED ARGS...
  local what=$1 expected=$2 out
  shift 2
  out=$("$tool" "$@" 2>"$work/err") || { fail "$what: exited $?: $(cat "$work/err")"; return; }
  expect "$what" "$expected" "$out"
}

expect_run "right drag" "$(cat <<'OUT'
CursorMove (100,100) buttons=0
TouchBegin n=2 (99,99) (101,101) code=4
frame touches=2
TouchMove n=2 (109,104) (111,106)
CursorMove (120,110) buttons=2
frame touches=2
Scroll 1.5
CursorMove (120,110) buttons=0
TouchEnd n=2 (119,109) (121,111) code=8
frame touches=0
OUT
)" "$fixtures/right_drag.jsonl"

# Press, release, press stay three events; a one-point and a two-point begin
# do not fold (three points), two cancels do.
expect_run "clicks" "$(cat <<'OUT'
CursorMove (30,40) buttons=0
TouchBegin n=1 (30,40) code=1
TouchEnd n=1 (30,40) code=2
TouchBegin n=1 (30,40) code=1
frame touches=1
TouchEnd n=1 (30,40) code=2
frame touches=0
TouchBegin n=1 (30,40) code=1
TouchBegin n=2 (29,39) (31,41) code=4
frame touches=3
TouchCancel n=2 (30,40) (30,40)
frame touches=1
KeyDown key=65 mods=1
Char code=65
KeyUp key=65 mods=1
CursorEnter
MiddleDown n=1 (30,40) code=16
MiddleUp n=1 (30,40) code=32
CursorLeave
frame touches=1
OUT
)" "$fixtures/clicks.jsonl"

# Over 70 pushes in the second frame: each listener gets one cancel without
# points, then the frame's key and character events; the touch is gone and
# the following frames are ordinary.
expect_run "overflow" "$(cat <<'OUT'
[1] CursorMove (10,10) buttons=0
[2] CursorMove (10,10) buttons=0
[1] TouchBegin n=1 (10,10) code=1
[2] TouchBegin n=1 (10,10) code=1
frame touches=1
[1] TouchCancel n=0
[2] TouchCancel n=0
[1] KeyDown key=65 mods=0
[2] KeyDown key=65 mods=0
[1] Char code=97
[2] Char code=97
[1] KeyUp key=65 mods=0
[2] KeyUp key=65 mods=0
frame touches=0
[1] TouchEnd n=1 (18,1) code=2
[2] TouchEnd n=1 (18,1) code=2
frame touches=0
[1] TouchBegin n=1 (18,1) code=1
[2] TouchBegin n=1 (18,1) code=1
frame touches=1
OUT
)" --listeners 2 "$fixtures/overflow.jsonl"

# A bad line stops the replay with its line number; usage errors exit 2.
bad_line() { # WHAT LINE MESSAGE
  printf '{"ev":"enter"}\n%s\n' "$2" >"$work/bad.jsonl"
  set +e
  "$tool" "$work/bad.jsonl" >/dev/null 2>"$work/err"
  local status=$?
  set -e
  expect "$1: exit status" 1 "$status"
  grep -qF "bad.jsonl:2: $3" "$work/err" || fail "$1: expected '$3' in '$(cat "$work/err")'"
}
bad_line "unknown event" '{"ev":"wheel"}' 'unknown event "wheel"'
bad_line "missing field" '{"ev":"cursor","x":1}' '"y" must be a number'
bad_line "fraction" '{"ev":"cursor","x":1.5,"y":1}' '"x" must be an integer'
bad_line "nested" '{"ev":"cursor","x":[1],"y":1}' 'nested values are not supported'
bad_line "not json" '{"ev":"frame"' "expected ',' or '}'"
bad_line "trailing text" '{"ev":"frame"} x' 'text after the object'

for args in "" "--listeners 0 $fixtures/clicks.jsonl" "$fixtures/clicks.jsonl extra"; do
  set +e
  # shellcheck disable=SC2086
  "$tool" $args >/dev/null 2>&1
  status=$?
  set -e
  expect "usage '$args'" 2 "$status"
done

[ "$failures" -eq 0 ] && echo "hid_trace: all checks passed"
exit "$failures"
