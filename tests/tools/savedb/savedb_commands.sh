#!/usr/bin/env bash
# Usage: savedb_commands.sh DVTOOL
# A value saved by one process is read by the next; a fresh container is the
# 4,120-byte head; a second save keeps the previous generation; a flipped
# data byte or an entry outside the container is repaired at the next start
# from the previous generation, and with both generations damaged they are
# kept aside; memory-file mode reaches the disk only on flush.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
root="$work/R"
db() { "$dvtool" savedb --root "$root" --env dev "$@"; }
# flip FILE OFFSET: one bit of the byte at OFFSET turned over.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

# A fresh container.
mkdir -p "$root"
db get 0 k 2>/dev/null && fail "get from an empty database succeeded"
[ "$(stat -c %s "$root/udat_dev.bin")" -eq 4120 ] || fail "fresh container is not 4120 bytes"

# Set and get across processes; the previous generation after a second save.
db set 0 k v --save 2>/dev/null || fail "set --save"
[ "$(db get 0 k 2>/dev/null)" = v ] || fail "get after save"
db set 0 k v2 --save 2>/dev/null || fail "second set --save"
[ -e "$root/udat_dev.bin.pre" ] || fail "no previous generation after the second save"
[ "$(db get 0 k 2>/dev/null)" = v2 ] || fail "get after the second save"
"$dvtool" udat verify "$root/udat_dev.bin" >/dev/null 2>&1 || fail "udat verify of a sound container"
"$dvtool" udat list "$root/udat_dev.bin" 2>/dev/null | grep -q "^savesys.dat	4120	" || fail "udat list"
"$dvtool" udat decode "$root/udat_dev.bin" savesys.dat 2>/dev/null | grep -q "^string	k	v2$" || fail "udat decode"

# One flipped data byte: reported, and the previous generation answers.
flip "$root/udat_dev.bin" 4130
"$dvtool" udat verify "$root/udat_dev.bin" >/dev/null 2>&1 && fail "udat verify of a damaged container"
log=$(db get 0 k 2>&1 >"$work/value") || fail "get after damage"
grep -qF "md5 error <$root/udat_dev.bin>" <<<"$log" || fail "no md5 error in: $log"
[ "$(cat "$work/value")" = v ] || fail "previous generation's value not restored: $(cat "$work/value")"

# An entry pointed past the end under a valid digest is damage too.
db set 0 k w1 --save 2>/dev/null || fail "set w1"
db set 0 k w2 --save 2>/dev/null || fail "set w2"
"$dvtool" udat patch "$root/udat_dev.bin" 40 0000000000100000 2>/dev/null || fail "udat patch"
[ "$(db get 0 k 2>/dev/null)" = w1 ] || fail "out-of-range entry not repaired from the previous generation"

# Both generations damaged: kept aside, and an empty container takes over.
flip "$root/udat_dev.bin" 4130
flip "$root/udat_dev.bin.pre" 4130
db get 0 k 2>/dev/null && fail "get from a recreated container succeeded"
ls "$root"/udat_dev.bin.bad.* 2>/dev/null | grep -qv '\.pre$' || fail "damaged container not kept aside"
ls "$root"/udat_dev.bin.bad.*.pre >/dev/null 2>&1 || fail "damaged previous generation not kept aside"

# Game slots and the thumbnail list.
db --slot 7 set 1 name seven --save 2>/dev/null || fail "set in slot 7"
[ "$(db --slot 7 get 1 name 2>/dev/null)" = seven ] || fail "get from slot 7"
thumbs=$(db thumbs 2>/dev/null)
[ "$(wc -l <<<"$thumbs")" -eq 300 ] || fail "thumbnail list is not 300 slots"
awk -F'\t' '$1 == 7 && $2 > 0 { found = 1 } END { exit !found }' <<<"$thumbs" || fail "slot 7 has no save time"
db remove 7 2>/dev/null || fail "remove slot 7"
db --slot 7 get 1 name 2>/dev/null && fail "slot 7 still answers after remove"

# Memory-file mode: nothing reaches the disk before a flush.
mem="$work/M"
mkdir -p "$mem"
"$dvtool" savedb --root "$mem" --env dev --memory set 0 k m --save 2>/dev/null || fail "memory set --save"
[ ! -e "$mem/udat_dev.bin" ] || fail "memory mode wrote without a flush"
"$dvtool" savedb --root "$mem" --env dev --memory --flush set 0 k m --save 2>/dev/null || fail "memory set --flush"
[ "$("$dvtool" savedb --root "$mem" --env dev --memory get 0 k 2>/dev/null)" = m ] || fail "memory get after flush"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "savedb commands: all checks passed"
