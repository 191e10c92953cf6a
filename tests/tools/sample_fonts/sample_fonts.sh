#!/bin/sh
# The sample game's font folder: the configuration read as the GUI's font
# creator reads it, the line-break rules and both font files beside them.
# usage: sample_fonts.sh DVTOOL GUI_ROOT
set -u
dvtool=$(realpath "$1")
root=$2
. "$(dirname "$0")/../check.sh"

expect "params" "NotoSansCJKJP LineBreak 1.5 Ruby 0.5 Parent 0
DejaVuSans LineBreak 1.5 Ruby 0.5 Parent 0" "$("$dvtool" font params "$root" 2>/dev/null)"
for file in prohibited.xml mainfam_sans.otf latin_sans.otf; do
  [ -s "$root/font/$file" ] || fail "missing $file"
done
"$dvtool" font load --workers 1 --label jp "$root/font/mainfam_sans.otf" 2>/dev/null
expect "CJK font opens" 0 "$?"
[ "$failures" -eq 0 ]
