#!/usr/bin/env bash
# Writes the binary input of the element-tree harness's malformed inputs
# (tests/fixtures/malformed/element_tree/): deep_children.gutb, 10,000
# copies of element_tree_level.gut nested through their "Children". XML that
# deep is refused by the parser itself; the binary form reaches the element
# factory, which must cut it at its nesting limit. The other inputs there
# are XML and kept as written.
# Usage: make_element_tree_fixtures.sh PATH_TO_MKGUTB
set -euo pipefail
mkgutb=${1:?usage: $0 PATH_TO_MKGUTB}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/tests/fixtures/malformed/element_tree"
mkdir -p "$out"
"$mkgutb" --nest 10000 "$here/element_tree_level.gut" "$out/deep_children.gutb"
