#!/usr/bin/env bash
# Usage: kag_text_tags.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the text case's text.ks with `dvtool kag run --attrs`: every line of
# text becomes its runs and inline tags, each with its "ishead", in script
# order, and the play reaches the end of the script.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/text" "$work/text" || fail "text: mkkagdata exited $?"
"$dvtool" kag run --data "$work/text" --frames 200 --dt 0.05 --attrs text.ks >"$work/out" 2>"$work/log" ||
  fail "text.ks: dvtool exited $? ($(tail -n 3 "$work/log"))"
diff -u "$sources/text/text.attrs.expected" "$work/out" >&2 || fail "text.ks: commands differ from text.attrs.expected"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag text tags: all checks passed"
