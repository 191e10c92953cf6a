#!/usr/bin/env bash
# Usage: deterministic_and_small.sh PYTHON MAKE_SAMPLE TOOL_DIR
# scripts/make-sample run twice into two fresh folders: the trees are equal
# byte for byte, hold at most 5,000,000 bytes, and the story's fonts (with
# the font packages' copyright files beside them) each keep to their share
# of 1,500,000 bytes.
set -u
python=$1
make_sample=$2
tools=$3
. "$(dirname "$0")/../tools/check.sh"

for run in first second; do
  "$python" "$make_sample" --bin "$tools" "$work/$run" || fail "make-sample ($run run) exited $?"
done

diff -r "$work/first" "$work/second" >"$work/diff.txt" || fail "two runs differ: $(head -5 "$work/diff.txt")"

total=$(find "$work/first" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum + 0 }')
[ "$total" -le 5000000 ] || fail "the sample holds $total bytes (at most 5000000)"

fonts=$work/first/data/root/data/tolvan/release/root/resident/gui/font
for copyright in fonts-noto-cjk.copyright fonts-dejavu-core.copyright; do
  [ -s "$fonts/$copyright" ] || fail "no $copyright beside the fonts"
done
# Each font's share; together 1,500,000 bytes.
for share in mainfam_serif.otf:400000 mainfam_sans.otf:400000 zh_serif.ttf:350000 latin_sans.otf:250000 \
             zym_ori.ttf:100000; do
  font=${share%%:*}
  limit=${share##*:}
  if [ ! -s "$fonts/$font" ]; then
    fail "no $font"
    continue
  fi
  size=$(stat -c %s "$fonts/$font")
  [ "$size" -le "$limit" ] || fail "$font holds $size bytes (its share is $limit)"
done

[ "$failures" -eq 0 ]
