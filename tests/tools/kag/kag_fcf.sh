#!/bin/sh
# A flow file from the command line: each node one JSON object a line, in id
# order, with sorted keys; the standalone ROUTE line ends the file, and a node
# line lacking its sub-fields is skipped with a warn line naming it.
# usage: kag_fcf.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

cat >"$work/t.fcf" <<'FCF'
header
1;SCENE'a'b'c'd'e'f'g'h'i'title1'1'1:lflag/5/3:1:2'1:lflag/1/1
2;SELECTER'a'b'c'd'e'f'g'h'i'+pick'2'3'x'yes:1:lA/1/3'4'x'!no/search7
5;OUTERLABEL'a'b'c'd'e'f'g'h'i'short
3;OUTERLABEL'a'b'c'd'e'f'g'h'i'chap2'1
ROUTE
4;SCENE'a'b'c'd'e'f'g'h'i'late'0'0
FCF

"$dvtool" kag fcf "$work/t.fcf" >"$work/out" 2>"$work/err"
expect "kag fcf exit" 0 "$?"
expect "kag fcf nodes" '{"branches": [{"conditions": [["lflag", 5, 3]], "mode": 1, "target": 2}], "effects": [["lflag", 1, 1]], "effectstarts": [], "id": 1, "kind": 0, "label": "", "name": "title1", "optionmarks": [], "options": [], "optiontext": "", "outertarget": 0, "plus": 0, "searchvalues": [], "targets": []}
{"branches": [], "effects": [["lA", 3, 1]], "effectstarts": [0, 1, 1], "id": 2, "kind": 1, "label": "", "name": "pick", "optionmarks": [0, 1], "options": ["yes", "no"], "optiontext": "", "outertarget": 0, "plus": 1, "searchvalues": [4, 7], "targets": [3, 4]}
{"branches": [], "effects": [], "effectstarts": [], "id": 3, "kind": 2, "label": "", "name": "chap2", "optionmarks": [], "options": [], "optiontext": "", "outertarget": 1, "plus": 0, "searchvalues": [], "targets": []}' "$(cat "$work/out")"
case "$(grep '\[warn\]' "$work/err")" in
  *"t.fcf:4: node line lacks fields") ;;
  *) fail "kag fcf: no warn line for line 4, got '$(cat "$work/err")'" ;;
esac

[ "$failures" -eq 0 ]
