#!/usr/bin/env bash
# Writes the layout reader's malformed inputs (tests/fixtures/malformed/gut/)
# with mkgutb's damage switches over the acceptance layer.
# Usage: make_malformed_fixtures.sh PATH_TO_MKGUTB
#
# The layer's root record is at byte 32; its child list has width code 0 (a
# uint8 count at 40, offsets from 41).
set -euo pipefail
mkgutb=${1:?usage: $0 PATH_TO_MKGUTB}
root=$(cd "$(dirname "$0")/../.." && pwd)
layer="$root/tests/tools/gut/layer.gut"
out="$root/tests/fixtures/malformed/gut"
mkdir -p "$out"

write() {  # write NAME SWITCHES...
  local name=$1
  shift
  "$mkgutb" "$@" "$layer" "$out/$name.gutb"
}
write valid
write magic_wrong --magic GUTX
write size_stored_larger --size 4096
write count_too_small --count 3
write count_huge --count 0xFFFFFFFF
write string_table_outside --string-table 0x7FFFFFF0
write name_string_outside --name 0xFFFF
write width_code_invalid --width 5
write child_count_beyond_list --child-count 0xFF
write child_offset_outside --child-offset 0xFF
write child_offset_to_parent --child-offset 0
# XML inputs: unclosed, nested past tinyxml2's depth limit, empty.
printf '<Layer><Name>x</Layer>' >"$out/unclosed.gut"
{ for _ in $(seq 120); do printf '<a>'; done; for _ in $(seq 120); do printf '</a>'; done; } >"$out/deep.gut"
: >"$out/empty.gut"
# One sibling more than a layout may hold (GutDocument::kMaxEntries counts
# the root as well): refused before it is parsed.
{ printf '<Layer>'; for _ in $(seq 131072); do printf '<W/>'; done; printf '</Layer>'; } >"$out/siblings_over_limit.gut"
# Seeds that reach the timeline reader: the timeline fixture in both forms.
cp "$root/tests/fixtures/gui/timeline/all_kinds.gut" "$out/timeline_all_kinds.gut"
"$mkgutb" "$out/timeline_all_kinds.gut" "$out/timeline_all_kinds.gutb"
