#!/usr/bin/env bash
# Usage: input_probe.sh INPUT_PROBE
# Presses keys through the probe and compares the triggered default actions:
# Enter alone is action 6, with Control action 7 only (the two share Enter
# under different modifiers), Shift+Escape action 15, and Escape with Control
# neither 5 nor 15. Unknown names and a missing --press exit 2 with a message.
set -euo pipefail
tool=$1
. "$(dirname "$0")/../check.sh"

expect_press() { # KEYS EXPECTED
  local out
  out=$("$tool" --press "$1" 2>"$work/err") || { fail "$1: exited $?: $(cat "$work/err")"; return; }
  expect "$1" "$2" "$out"
}

expect_press Enter "triggered: 6"
expect_press Ctrl+Enter "triggered: 7"
expect_press Shift+Escape "triggered: 15"
expect_press Ctrl+Escape "triggered: -"
expect_press Space+Backspace "triggered: 4,14"
expect_press Kp5 "triggered: 13"
expect_press Ctrl+Period "triggered: 11"
expect_press F1 "triggered: -"

expect_refused() { # WHAT EXPECTED-STDERR-PART ARGS...
  local what=$1 part=$2 rc=0
  shift 2
  "$tool" "$@" >"$work/out" 2>"$work/err" || rc=$?
  expect "$what: exit code" 2 "$rc"
  expect "$what: stdout" "" "$(cat "$work/out")"
  grep -qF -- "$part" "$work/err" || fail "$what: stderr lacks '$part': $(cat "$work/err")"
}

expect_refused "unknown name" "unknown key name 'Foo'" --press Ctrl+Foo
expect_refused "empty name" "unknown key name ''" --press Ctrl+
expect_refused "F13" "unknown key name 'F13'" --press F13
expect_refused "no keys" "usage: input_probe --press"

[ "$failures" -eq 0 ]
