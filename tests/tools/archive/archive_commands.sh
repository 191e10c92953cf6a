#!/usr/bin/env bash
# Usage: archive_commands.sh MKARC DVTOOL
# An archive made from a tree unpacks to the same tree; a damaged chunk fails
# with -5, writes nothing and leaves the archive in place; a name leading out of the destination is
# refused with nothing written anywhere; a sealed file opens only unchanged
# and with its key.
set -euo pipefail
mkarc=$1
dvtool=$2
. "$(dirname "$0")/../check.sh"
cd "$work"
# A tree with nested and empty folders, an empty file and a file of several
# chunks.
mkdir -p tree/docs/deep tree/empty_folder
printf 'first line\nsecond line\n' >tree/readme.txt
printf 'nested\n' >tree/docs/deep/note.txt
: >tree/docs/empty.txt
head -c 300000 /dev/urandom >tree/docs/blob.bin

# Round trip.
"$mkarc" --chunk-size 65536 tree/ a.arc
"$dvtool" unpack a.arc dest/ >/dev/null || fail "unpack of a sound archive"
diff -r tree dest || fail "unpacked tree differs"
[ -z "$(find dest -name '*.tmp')" ] || fail "temporary files left behind"

# A damaged chunk: -5, nothing written, and the archive kept.
"$mkarc" --damage-chunk tree damaged.arc
set +e
output=$("$dvtool" unpack damaged.arc dest_damaged 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "damaged archive exit status $status"
grep -q -- ': -5 ' <<<"$output" || fail "damaged archive output: $output"
[ -e damaged.arc ] || fail "damaged archive was deleted"
[ -z "$(find dest_damaged -mindepth 1 2>/dev/null)" ] || fail "damaged archive wrote into the destination"

# A hostile name: refused, nothing written inside or outside the destination.
mkdir -p jail
"$mkarc" --hostile-name ../x tree hostile.arc
set +e
output=$("$dvtool" unpack hostile.arc jail/dest 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "hostile archive exit status $status"
grep -q -- ': -7 ' <<<"$output" || fail "hostile archive output: $output"
[ ! -e jail/x ] && [ ! -e x ] || fail "hostile entry was written"
[ -z "$(find jail/dest -mindepth 1 2>/dev/null)" ] || fail "hostile archive wrote into the destination"

# Sealing.
"$dvtool" seal user-0001 tree/readme.txt sealed.bin
"$dvtool" unseal user-0001 sealed.bin back.txt || fail "unseal of an unchanged file"
cmp tree/readme.txt back.txt || fail "unsealed data differs"

cp sealed.bin flipped.bin
byte=$(od -An -tu1 -j3 -N1 sealed.bin | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of=flipped.bin bs=1 seek=3 count=1 conv=notrunc status=none
cmp -s sealed.bin flipped.bin && fail "the byte was not flipped"
for case in "user-0001 flipped.bin" "user-0002 sealed.bin"; do
  set +e
  # shellcheck disable=SC2086
  output=$("$dvtool" unseal $case out.txt 2>&1)
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "unseal $case exit status $status"
  grep -q -- '-11306' <<<"$output" || fail "unseal $case output: $output"
done

[ "$failures" -eq 0 ]
