#!/usr/bin/env bash
# Writes the save container's damaged samples (tests/fixtures/malformed/
# secure_storage/) from a sound container made with dvtool savedb, damaged
# with dvtool udat patch (which edits the directory as plain bytes and
# re-digests, so each sample reaches the check it is meant for).
# Usage: make_malformed_fixtures.sh PATH_TO_DVTOOL
set -euo pipefail
dvtool=${1:?usage: $0 PATH_TO_DVTOOL}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/tests/fixtures/malformed/secure_storage"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$dvtool" savedb --root "$work" --env fx set 0 key value --save 2>/dev/null
"$dvtool" savedb --root "$work" --env fx --slot 3 set 1 key slot --save 2>/dev/null
sound="$work/udat_fx.bin"

# sample NAME OFFSET HEX: the sound container with plain bytes replaced.
sample() {
  cp "$sound" "$out/$1"
  "$dvtool" udat patch "$out/$1" "$2" "$3"
}

# Entry 0 sits at bytes 24..55 of the plain head: name, offset, size.
sample negative_count.bin 16 ffffffffffffffff
sample count_above_capacity.bin 16 000000007fffffff
sample unknown_layout.bin 16 0000000200000002
sample extended_layout_cut_short.bin 16 0000000100000002
sample entry_size_past_end.bin 48 7fffffffffffffff
sample entry_offset_in_head.bin 40 0000000000000010
sample entry_offset_negative.bin 40 fffffffffffffff0
sample entry_offset_past_end.bin 40 0000000000100000
sample stream_length_huge.bin 4120 7fffffffffffffff
sample stream_length_above_cap.bin 4120 0000000004000001
sample compressed_bytes_damaged.bin 4130 00000000
sample name_without_nul.bin 24 41414141414141414141414141414141

# Damage the digest does catch.
cp "$sound" "$out/flipped_data_byte.bin"
printf '\x55' | dd of="$out/flipped_data_byte.bin" bs=1 seek=4125 conv=notrunc 2>/dev/null
head -c 100 "$sound" >"$out/head_cut_short.bin"
chmod 644 "$out"/*
