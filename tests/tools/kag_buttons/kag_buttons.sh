#!/usr/bin/env bash
# Usage: kag_buttons.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the scripts of the buttons case with `dvtool kag run --trace`:
# link.ks must run the span after its label and never the wait before it;
# button.ks must make button_0 on the back page (layer dump); movie.ks must
# play op02 once (the second "playmovie" runs alone); date.ks must get past
# its date title without a story frame. Then `dvtool kag dashes`.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play SCRIPT FRAMES [OPTION...]: output in $work/SCRIPT.out, log in $work/SCRIPT.log
  local script=$1 frames=$2
  shift 2
  "$dvtool" kag run --data "$work/buttons" --frames "$frames" --dt 0.05 --trace "$@" "$script" \
    >"$work/$script.out" 2>"$work/$script.log" ||
    fail "$script: dvtool exited $? ($(tail -n 3 "$work/$script.log"))"
}

has_line() {  # has_line FILE LINE: LINE is one whole line of FILE
  grep -qFx -- "$2" "$1" || fail "$(basename "$1"): no line '$2' in: $(tr '\n' '|' <"$1")"
}

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/buttons" "$work/buttons" || fail "buttons: mkkagdata exited $?"

play link.ks 60
has_line "$work/link.ks.out" "0 link"
has_line "$work/link.ks.out" "3 initabsolute"
expect "link.ks: wait spans" 0 "$(grep -c ' wait' "$work/link.ks.out" || true)"

play button.ks 30 --dump
has_line "$work/button.ks.out" "0 locate"
has_line "$work/button.ks.out" "1 button"
grep -qF "code=button_0, category=1, isBack=1" "$work/button.ks.log" || fail "button.ks: no button_0 in the layer dump"

play movie.ks 60
has_line "$work/movie.ks.out" "0 playmovie cl_notrans imageex transex_w wv"
has_line "$work/movie.ks.out" "1 playmovie"
has_line "$work/movie.ks.out" "2 cm"

play date.ks 30
has_line "$work/date.ks.out" "0 date_title"
has_line "$work/date.ks.out" "1 initabsolute"

"$dvtool" kag dashes 'a——b' '——b' 'ab——' '——' >"$work/dashes" || fail "dashes: dvtool exited $?"
expect "dashes" "(a,2)(b,0)|(,2)(b,0)|(ab,2)|none" "$(tr '\n' '|' <"$work/dashes" | sed 's/|$//')"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag buttons: all checks passed"
