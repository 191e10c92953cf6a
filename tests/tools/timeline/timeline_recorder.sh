#!/usr/bin/env bash
# Usage: timeline_recorder.sh MIREL FIXTURES
# The real player on a copy of its sample game, started as
# "mirel TimelineRecorder JOB ...", each run with fresh copies of the job and
# capture files under FIXTURES:
# 1. job.json (two jobs over one capture file of three lines, mode 0, 640x360):
#    the player quits by itself with 0; out/a holds 0000.png to 0002.png and
#    out/プロローグ1日目 the same behind the label 01day_3route_01_, each a
#    PNG of 640x360.
# 2. with static.json as well (only the stem 0001): only out/a/0001.png.
# 3. with static.json and skip.json (0001 skipped too): no picture, and the
#    player still quits with 0.
# 4. missing.json alone (its capture file names a scenario the game does not
#    have): the error line, no picture, and the player quits by itself with 1.
set -euo pipefail
. "$(dirname "$0")/../player_copy.sh"
fixtures=$2

record() { # record NAME JOB...: sets $status (expected: $want, else 0); the pictures under $work/NAME/out
  local name=$1 out=$work/$1 args=()
  shift
  mkdir "$out"
  cp "$fixtures"/*.json "$out/"
  # No window file: a fresh copy starts full screen, and the job's size
  # must still be the pictures' size.
  rm -f "$dir/.win.bin"
  for job in "$@"; do args+=(TimelineRecorder "$out/$job"); done
  status=0
  (cd "$work" && timeout -k 5 280 "$dir/mirel" "${args[@]}" >/dev/null 2>"$out.log") || status=$?
  grep -q "crash!!" "$out.log" && fail "$name: the player crashed: $(tail -5 "$out.log")"
  expect "$name: exit status" "${want:-0}" "$status"
}

pictures() { # pictures DIR: the names in DIR, one line
  (cd "$1" 2>/dev/null && ls | paste -sd' ') || true
}

png_size() { # png_size FILE: "WIDTHxHEIGHT" from the PNG header
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}

record all job.json
expect "all: out/a" "0000.png 0001.png 0002.png" "$(pictures "$work/all/out/a")"
expect "all: labelled folder" "01day_3route_01_0000.png 01day_3route_01_0001.png 01day_3route_01_0002.png" \
  "$(pictures "$work/all/out/プロローグ1日目")"
for picture in "$work"/all/out/*/*.png; do
  expect "all: size of ${picture#"$work"/}" 640x360 "$(png_size "$picture")"
done
[ -d "$work/all/out/never" ] && fail "all: a job without a capture file name made its folder"

record static job.json static.json
expect "static: out/a" "0001.png" "$(pictures "$work/static/out/a")"
expect "static: labelled folder" "" "$(pictures "$work/static/out/プロローグ1日目")"

record skipped job.json static.json skip.json
expect "skipped: out/a" "" "$(pictures "$work/skipped/out/a")"
expect "skipped: labelled folder" "" "$(pictures "$work/skipped/out/プロローグ1日目")"

want=1 record missing missing.json
grep -q "存在しない.ks has no line 1 to capture; the job" "$work/missing.log" ||
  fail "missing: no error line: $(tail -5 "$work/missing.log")"
expect "missing: out/missing" "" "$(pictures "$work/missing/out/missing")"

[ "$failures" = 0 ] && echo "timeline recorder: 4 runs passed"
exit "$failures"
