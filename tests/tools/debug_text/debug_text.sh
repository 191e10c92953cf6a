#!/usr/bin/env bash
# Usage: debug_text.sh DVTOOL
# dvtool debugfont uv prints a byte's cell and corners (%.8g), debugstring
# label the boxes a label queues and its result (the game's, or the
# engine's with --engine), debugwindow layout a selector centred on its area.
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

lines() { "$dvtool" "$@" 2>/dev/null | paste -sd'|'; }

expect "font corners" "A 14 0.4375 0.6875 0.4375 0.65625 0.46875 0.65625 0.46875 0.6875|\
#0 57 0.78515625 0.65234375 0.78515625 0.625 0.8125 0.625 0.8125 0.65234375|\
- 154 0.8125 0.5625 0.8125 0.53125 0.84375 0.53125 0.84375 0.5625" "$(lines debugfont uv A '#0' -)"
expect "game label" "box 88 38 24 40|box 92 42 16 32|return 112" "$(lines debugstring label 100 50 '' 0)"
expect "engine label" "box 80 80 40 56|box 84 84 32 48|return 120" \
  "$(lines debugstring label --engine 100 100 '' 0)"
expect "selector layout" "title 532 300 192 0|item 1 532 340 192 48|item 2 532 380 192 64|item 3 532 420 192 48" \
  "$(lines debugwindow layout 1280 720 'SELECT ROUTE' KESTLE YUNN PELORA)"
"$dvtool" debugfont uv '#256' >/dev/null 2>&1 && fail "debugfont took a byte above 255"

[ "$failures" = 0 ] && echo "debug_text: all checks passed"
exit "$failures"
