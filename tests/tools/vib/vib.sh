#!/usr/bin/env bash
# Usage: vib.sh DVTOOL FIXTURE_VIB_TXT
# `dvtool vib` lists "<name>: <count> steps" in name order: a last pattern is
# kept without a line feed after it, steps before any name are dropped, a
# carriage return stays in its name; a folder or a missing file fails.
set -euo pipefail
dvtool=$1
fixture=$2
. "$(dirname "$0")/../check.sh"

expect_bytes() { # WHAT INPUT_BYTES EXPECTED_BYTES
  printf '%b' "$2" >"$work/vib.txt"
  printf '%b' "$3" >"$work/expected"
  "$dvtool" vib "$work/vib.txt" >"$work/out" 2>"$work/err" || { fail "$1: exited $?: $(cat "$work/err")"; return; }
  cmp -s "$work/out" "$work/expected" || fail "$1: expected '$(od -c "$work/expected")', got '$(od -c "$work/out")'"
}

expect_bytes "no final line feed" 'a\n1::2::3::4\n5::6::7::8\nb\n1::2::3::4' 'a: 2 steps\nb: 1 steps\n'
expect_bytes "steps before any name" '1::2::3::4\nc\n' 'c: 0 steps\n'
expect_bytes "carriage return in a name" 'z\r\n1::2::3::4\r\nA\n' 'A: 0 steps\nz\r: 1 steps\n'
expect_bytes "empty file" '' ''

expect "fixture" "$(printf 'Click: 1 steps\nClick.ogg: 1 steps\nRumble: 2 steps\nse/: 0 steps\nse/.ogg: 0 steps')" \
  "$("$dvtool" vib "$fixture")"

refused() { # WHAT PATH MESSAGE
  set +e
  "$dvtool" vib "$2" >"$work/out" 2>"$work/err"
  local status=$?
  set -e
  expect "$1: exit status" 1 "$status"
  expect "$1: output" "" "$(cat "$work/out")"
  grep -qF "$3" "$work/err" || fail "$1: expected '$3' in '$(cat "$work/err")'"
}
refused "folder" "$work" "dvtool: cannot read $work: is a folder"
refused "missing file" "$work/none.txt" "dvtool: cannot read $work/none.txt: No such file or directory"

set +e
"$dvtool" vib >/dev/null 2>&1
status=$?
set -e
expect "usage" 2 "$status"

[ "$failures" -eq 0 ] && echo "vib: all checks passed"
exit "$failures"
