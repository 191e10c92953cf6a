#!/usr/bin/env bash
# Usage: kag_stage_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the fadein and layers cases with `dvtool kag run`: fadein.ks must
# run "fadein" with the three commands it inserts in one span and show its
# own "time" rewritten from 0 to 33; layers.ks must match the span trace and
# the command attributes in layers/*.expected and log the unknown tag once
# at error level. 50 ms frames: every script ends within a few frames.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

play() {  # play CASE OPTION SCRIPT: output in $work/CASE.OPTION, log in $work/CASE.OPTION.log
  local case=$1 option=$2 script=$3
  "$dvtool" kag run --data "$work/$case" --frames 100 --dt 0.05 "$option" "$script" \
    >"$work/$case$option" 2>"$work/$case$option.log" ||
    fail "$case $option: dvtool exited $? ($(tail -n 3 "$work/$case$option.log"))"
}

has_line() {  # has_line FILE LINE: LINE is one whole line of FILE
  grep -qFx -- "$2" "$1" || fail "$(basename "$1"): no line '$2' in: $(tr '\n' '|' <"$1")"
}

for case in fadein layers; do
  "$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/$case" "$work/$case" || fail "$case: mkkagdata exited $?"
done

play fadein --trace fadein.ks
has_line "$work/fadein--trace" "0 fadein cl_notrans imageex transex_w"
play fadein --attrs fadein.ks
has_line "$work/fadein--attrs" "fadein storage=bg_blue time=33"

play layers --trace layers.ks
diff -u "$sources/layers/layers.trace.expected" "$work/layers--trace" >&2 || fail "layers --trace: output differs"
play layers --attrs layers.ks
diff -u "$sources/layers/layers.attrs.expected" "$work/layers--attrs" >&2 || fail "layers --attrs: output differs"
errors=$(grep -cF '未登録のタグ [frobnicate] が呼び出されました。' "$work/layers--attrs.log" || true)
expect "layers: error lines for the unknown tag" 1 "$errors"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag stage tags: all checks passed"
