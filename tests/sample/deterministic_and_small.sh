#!/usr/bin/env bash
# Usage: deterministic_and_small.sh PYTHON MAKE_SAMPLE TOOL_DIR BUILT
# scripts/make-sample run into a fresh folder: the tree equals the one the
# build wrote earlier (BUILT) byte for byte, holds at most 5,000,000 bytes,
# and the story's fonts (with the font packages' copyright files beside
# them) each keep to their share of 1,500,000 bytes. (One run against the
# build's spares a second run of the generator, the costliest step here.)
set -u
python=$1
make_sample=$2
tools=$3
built=$4
. "$(dirname "$0")/../tools/check.sh"

[ -d "$built" ] || fail "the build wrote no sample into $built"
"$python" "$make_sample" --bin "$tools" "$work/first" || fail "make-sample exited $?"

diff -r "$built" "$work/first" >"$work/diff.txt" || fail "two runs differ: $(head -5 "$work/diff.txt")"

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
