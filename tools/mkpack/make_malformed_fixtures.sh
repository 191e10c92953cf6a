#!/usr/bin/env bash
# Writes the pack reader's malformed inputs (tests/fixtures/malformed/pack_file/)
# from the text files of tests/fixtures/packs/small with mkpack's damage
# options. Usage: make_malformed_fixtures.sh PATH_TO_MKPACK
set -euo pipefail
mkpack=${1:?usage: $0 PATH_TO_MKPACK}
root=$(cd "$(dirname "$0")/../.." && pwd)
src="$root/tests/fixtures/packs/small"
out="$root/tests/fixtures/malformed/pack_file"
mkdir -p "$out"

# The index end (header bytes 16..23) of a pack written with the given options.
index_end() {
  local probe
  probe=$(mktemp)
  "$mkpack" "$@" "$src" "$probe"
  od -An -tu1 -j16 -N8 "$probe" | awk '{ v = 0; for (i = 1; i <= NF; i++) v = v * 256 + $i; print v }'
  rm -f "$probe"
}
stored_end=$(index_end)
compressed_end=$(index_end --compress-all)
entries=4

"$mkpack" --truncate 40 "$src" "$out/short_header.pack"
"$mkpack" --bad-magic "$src" "$out/wrong_magic.pack"
"$mkpack" --index-end 1000000 "$src" "$out/index_end_past_file.pack"
"$mkpack" --index-end 80 "$src" "$out/entry_table_over_index.pack"
"$mkpack" --corrupt $((56 + entries * 32)) "$src" "$out/corrupt_name_table.pack"
"$mkpack" --version 1 --corrupt $((56 + 7)) "$src" "$out/name_offset_outside_index.pack"
"$mkpack" --compress-all --corrupt $((compressed_end + 3)) "$src" "$out/corrupt_compressed_entry.pack"
"$mkpack" --compress-all --truncate $((compressed_end + 5)) "$src" "$out/compressed_entry_cut_short.pack"
"$mkpack" --truncate $((stored_end + 10)) "$src" "$out/stored_entry_cut_short.pack"
# Entry 0's unpacked size (low byte at 56 + 31) no longer matches its stream.
"$mkpack" --compress-all --corrupt $((56 + 31)) "$src" "$out/unpacked_size_mismatch.pack"
# Entry 0 states sizes its pack cannot back: a stored size of about 2 GB in a
# small file (must be refused before anything is allocated), an unpacked
# size above the inflate cap, and a stored entry cut off by the file's end.
"$mkpack" --compress-all --stored-size 2000000000 "$src" "$out/stored_size_past_file.pack"
"$mkpack" --compress-all --unpacked-size $(((1 << 30) + 1)) "$src" "$out/unpacked_size_above_cap.pack"
"$mkpack" --stored-size 2000000000 "$src" "$out/plain_entry_past_file.pack"
