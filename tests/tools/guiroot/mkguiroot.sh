#!/usr/bin/env bash
# Usage: mkguiroot.sh MKGUIROOT MKGUTB SOURCE
# Writes the GUI root and checks it: every source has its file, text files
# are copied unchanged, "NAME.gutb.gut" sources become the same bytes mkgutb
# writes for them, and a missing source folder fails.
set -euo pipefail
tool=$1
mkgutb=$2
source=$3
. "$(dirname "$0")/../check.sh"

"$tool" "$source" "$work/gui" 2>"$work/err" || fail "mkguiroot exited $?: $(cat "$work/err")"

expect "files" "$(cat <<'OUT'
components/button.gut
components/nofilepath.gut
components/unknown.gut
frame/nomenu.xml
frame/sample.xml
frame/title.xml
frame_atlas/shop.xml
layers/dialog/confirm.gutb
layers/sample_h.gut
layers/sample_v.gut
layers/title.gut
layers/title.gutb
OUT
)" "$(cd "$work/gui" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"

for copied in components/button.gut frame/title.xml frame_atlas/shop.xml layers/title.gut; do
  cmp -s "$source/$copied" "$work/gui/$copied" || fail "$copied is not a copy of its source"
done

for binary in layers/title layers/dialog/confirm; do
  "$mkgutb" "$source/$binary.gutb.gut" "$work/expected.gutb" || fail "mkgutb $binary"
  cmp -s "$work/expected.gutb" "$work/gui/$binary.gutb" || fail "$binary.gutb differs from mkgutb's output"
done
expect "binary magic" "GUTL" "$(head -c 4 "$work/gui/layers/title.gutb")"

if "$tool" "$work/absent" "$work/out" 2>/dev/null; then
  fail "a missing source folder succeeded"
fi

[ "$failures" -eq 0 ]
