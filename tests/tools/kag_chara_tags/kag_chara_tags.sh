#!/usr/bin/env bash
# Usage: kag_chara_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the layers case with `dvtool kag run`. chara.ks: "ld" becomes
# "ld_notrans" and a "transex_w" with the transition defaults, "fg" without
# transition attributes only "ld_notrans", and "chgfg" one "ld_notrans" per
# picture name (the empty field dropped), then "transex_w" and no "backlay".
# full.ks: once the 40 free names are taken, an "ld_notrans" that needs a
# new layer in layer mode 1 warns and dumps the layers. (Scripts cannot
# give an empty "layer": the grammar drops empty values, so the "layer is
# full" branch is left to the gtests.)
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/layers" "$work/layers" || fail "layers: mkkagdata exited $?"

play() {  # play SCRIPT: output in $work/SCRIPT.out, log in $work/SCRIPT.log
  "$dvtool" kag run --data "$work/layers" --frames 40 --dt 0.05 --attrs "$1" >"$work/$1.out" 2>"$work/$1.log" ||
    fail "$1: dvtool exited $? ($(tail -n 3 "$work/$1.log"))"
}

play chara.ks
expect "chara.ks commands" \
  "ld pos=c storage=chr_green|ld_notrans pos=c storage=chr_green|transex_w method=crossfade pos=c storage=chr_green time=300 vague=128|fg storage=chr_green|ld_notrans storage=chr_green|chgfg storage=a,,b|ld_notrans storage=a|ld_notrans storage=b|transex_w method=crossfade storage=a,,b time=300 vague=128|" \
  "$(tr '\n' '|' <"$work/chara.ks.out")"

play full.ks
grep -qE '\[warn\]\[KAGParserTagMirel:[0-9]+\]failed to get back chara layer$' "$work/full.ks.log" ||
  fail "full.ks: no warning in: $(tail -n 5 "$work/full.ks.log")"
grep -qF 'Dump current layer info --------' "$work/full.ks.log" || fail "full.ks: no layer dump"
dumped=$(grep -cF ']Layer[' "$work/full.ks.log" || true)
[ "$dumped" -ge 40 ] || fail "full.ks: the dump lists $dumped layers, not the 40 free names and more"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag chara tags: all checks passed"
