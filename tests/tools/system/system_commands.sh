#!/usr/bin/env bash
# Usage: system_commands.sh MKEPK DVTOOL FIXTURES
# dvtool system syserror over a table sealed by mkepk (and without one), and
# dvtool system subtitle over a cue file read in Korean, which falls back to
# the "us" cues, and dvtool system uid: the time a made user id holds and its
# bit 62.
set -euo pipefail
mkepk=$1
dvtool=$2
fixtures=$3
. "$(dirname "$0")/../check.sh"
cd "$work"
expect_output() {
  local expected=$1
  shift
  local output
  output=$("$@" 2>/dev/null) || { fail "$* exited $?"; return; }
  [ "$output" = "$expected" ] || fail "$*: printed '$output', expected '$expected'"
}

"$mkepk" "$fixtures/epk/system_strings.txt" strings.epk >/dev/null
expect_output "$(printf 'message 52\n(7)')" "$dvtool" system syserror --table strings.epk -10052 7
expect_output "$(printf 'message 52\n(-10052)')" "$dvtool" system syserror --table strings.epk -10052 0
expect_output "$(printf 'default message\n(-11000)')" "$dvtool" system syserror --table strings.epk -11000 0
expect_output "$(printf 'error\n(5)')" "$dvtool" system syserror 5 0

expect_output "$(printf 'off\ncom_in_1 hello\non hello\ncom_out_3\noff')" \
  "$dvtool" system subtitle "$fixtures/subtitles/hello.sub" --lang ko --at 0.5,1.05,2,3.12,3.2
"$dvtool" system subtitle "$fixtures/subtitles/hello.sub" --lang ko >/dev/null 2>&1 && fail "no times is a usage error"

expect_output "time 1700000000 bit62 1" "$dvtool" system uid --answer 12345 --time 1700000000
expect_output "time 0 bit62 1" "$dvtool" system uid --answer none --time 0
"$dvtool" system uid --answer 1 --time 4398046511104 >/dev/null 2>&1 && fail "a time beyond 42 bits is a usage error"
"$dvtool" system uid --answer 1 >/dev/null 2>&1 && fail "no time is a usage error"
[ "$failures" -eq 0 ]
