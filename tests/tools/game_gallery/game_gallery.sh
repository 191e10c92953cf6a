#!/usr/bin/env bash
# Usage: game_gallery.sh DVTOOL
# 1. dvtool game gallery: the lowest request bit opens its page (loading its
#    layout first) and every bit is cleared; bit 1 alone opens nothing.
# 2. dvtool game memory: a replay choice sets the play mode and its index
#    (a reward also stops the menu music) and goes on to the story (8); the
#    back choice ends with exit code 2 and the title (4) follows.
# 3. Malformed arguments are usage errors.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null

run() { # ARGS..: the command's output lines joined by '|'
  "$dvtool" game "$@" 2>>"$work/run.log" | paste -sd'|'
}

# --- 1. the gallery's request bits ------------------------------------------------
expect "movie before flowchart" "load movie|open movie|bits 0" "$(run gallery --request 0x14)"
expect "library in decimal" "load library|open library|bits 0" "$(run gallery --request 256)"
expect "bit 1 alone" "bits 0x1" "$(run gallery --request 1)"

# --- 2. the memory scene's choices -----------------------------------------------------
expect "reward" "mode 5 index 1 menubgm stopped exit 1|scene 8" "$(run memory --choose reward:1)"
expect "stamp" "mode 6 index 12 menubgm playing exit 1|scene 8" "$(run memory --choose stamp:12)"
expect "ending" "mode 4 index 3 menubgm playing exit 1|scene 8" "$(run memory --choose ending:3)"
expect "prologue" "mode 3 index 0 menubgm playing exit 1|scene 8" "$(run memory --choose prologue)"
expect "back" "exit 2|scene 4" "$(run memory --choose back)"

# --- 3. usage errors ---------------------------------------------------------------------
for args in "gallery --request x" "gallery --request -4" "memory --choose reward" "memory --choose fly:1" \
  "memory --choose back:1" "memory --choose reward:4" "memory --choose ending:5" "memory --choose stamp:40"; do
  status=0
  # shellcheck disable=SC2086 # the words are the command line
  "$dvtool" game $args >/dev/null 2>&1 || status=$?
  expect "usage error for '$args'" 2 "$status"
done

[ "$failures" -eq 0 ]
