#!/bin/sh
# dvtool view tree: the views built from the tree fixture with their
# children and detail pages; with two "@views" pages only the later one's
# views; a file without one is refused.
# usage: view_tree.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"
root=$(cd "$(dirname "$0")/../../.." && pwd)
fixtures="$root/tests/fixtures/view"

tree=$("$dvtool" view tree "$fixtures/tree.xml")
expect "tree exit" 0 "$?"
for line in "tvnview: title config" "config detail settings"; do
  printf '%s\n' "$tree" | grep -qx "$line" || fail "tree lacks '$line'"
done

two=$("$dvtool" view tree "$fixtures/two_trees.xml")
expect "two trees exit" 0 "$?"
printf '%s\n' "$two" | grep -qx "tvnview: fresh" || fail "two trees lack 'tvnview: fresh'"
printf '%s\n' "$two" | grep -q "old" && fail "the first @views page was used"

"$dvtool" view tree "$fixtures/links.xml" >/dev/null 2>&1
expect "tree without @views exit" 1 "$?"

[ "$failures" -eq 0 ]
