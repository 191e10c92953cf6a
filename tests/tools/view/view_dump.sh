#!/bin/sh
# dvtool view dump over the links fixture: absolute box positions, link
# directions by side, by waypoint and back along a start arrow, none for a
# self edge; bad input refused. The checked-in view fixtures must be what
# mkview writes from their descriptions.
# usage: view_dump.sh DVTOOL MKVIEW
set -u
dvtool=$(realpath "$1")
mkview=$(realpath "$2")
. "$(dirname "$0")/../check.sh"
root=$(cd "$(dirname "$0")/../../.." && pwd)
fixtures="$root/tests/fixtures/view"

dump=$("$dvtool" view dump "$fixtures/links.xml")
expect "dump exit" 0 "$?"
for line in "page links" "box container 100 40" "box c1 105 45" "link S T 1 0" "link T S -1 0" "link S2 T2 0 -1"; do
  printf '%s\n' "$dump" | grep -qx "$line" || fail "dump lacks '$line'"
done
expect "links of the fixture" 3 "$(printf '%s\n' "$dump" | grep -c '^link ')"
printf '%s\n' "$dump" | grep -q '^link S S ' && fail "a self edge made a link"

printf '<mxfile><diagram name="p">' >"$work/cut.xml"
"$dvtool" view dump "$work/cut.xml" >/dev/null 2>&1
expect "dump of cut XML exit" 1 "$?"
"$dvtool" view dump >/dev/null 2>&1
expect "dump without a file exit" 2 "$?"

for source in "$root"/tools/mkview/views/*.txt; do
  name=$(basename "$source" .txt)
  "$mkview" "$source" "$work/$name.xml" || fail "mkview $name"
  cmp -s "$work/$name.xml" "$fixtures/$name.xml" || fail "$name.xml differs from tools/mkview/views/$name.txt"
done

[ "$failures" -eq 0 ]
