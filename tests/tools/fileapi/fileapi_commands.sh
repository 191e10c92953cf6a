#!/usr/bin/env bash
# Usage: fileapi_commands.sh DVTOOL MKPACK FIXTURES_DIR
# `dvtool fs` finds a file locally first and then in the packs mounted below
# the root, and lists the sorted union of loose and packed names; `dvtool
# config` reads a key of a configuration file, also one that only a pack holds.
set -euo pipefail
dvtool=$1
mkpack=$2
fixtures=$3
. "$(dirname "$0")/../check.sh"
root="$work/R"
mkdir -p "$root/a" "$work/src/a/sub" "$work/src/cfg"
printf 'loose b\n' >"$root/a/b.txt"
printf 'loose only\n' >"$root/a/z_loose.txt"
printf 'packed b\n' >"$work/src/a/b.txt"
printf 'packed c\n' >"$work/src/a/c.txt"
printf 'packed deep\n' >"$work/src/a/sub/d.txt"
cp "$fixtures/config/inherit.config" "$work/src/cfg/packed.config"
"$mkpack" --compress .config "$work/src" "$work/t.pack"

fs() { "$dvtool" fs --root "$root" --pack "$work/t.pack" "$@"; }

expect "cat of a loose file that the pack also has" "loose b" "$(fs cat "$root/a/b.txt")"
expect "cat of a packed file" "packed c" "$(fs cat "$root/a/c.txt")"
expect "cat of a packed file in a folder only the pack has" "packed deep" "$(fs cat "$root/a/sub/d.txt")"
# The configuration file is stored compressed (mkpack --compress .config).
fs cat "$root/cfg/packed.config" >"$work/packed.out"
cmp -s "$work/packed.out" "$work/src/cfg/packed.config" || fail "cat of a compressed entry differs from its source"
# A pack lists the entries directly in a folder, not its subfolders.
expect "ls of a folder in both" "$(printf 'b.txt\nc.txt\nz_loose.txt')" "$(fs ls "$root/a")"
expect "ls of a folder only the pack has" "packed.config" "$(fs ls "$root/cfg")"

expect "config child a" 1 "$("$dvtool" config "$fixtures/config/inherit.config" child a)"
expect "config child b" 3 "$("$dvtool" config "$fixtures/config/inherit.config" child b)"
expect "config base b" 2 "$("$dvtool" config "$fixtures/config/inherit.config" base b)"
packed_config=("$dvtool" config --root "$root" --pack "$work/t.pack" "$root/cfg/packed.config")
[ ! -e "$root/cfg/packed.config" ] || fail "the packed configuration file exists loose"
expect "config child a from the pack" 1 "$("${packed_config[@]}" child a)"
expect "config child b from the pack" 3 "$("${packed_config[@]}" child b)"

# Failures exit 1, wrong use 2.
set +e
fs cat "$root/a/missing.txt" >/dev/null 2>&1; expect "cat of a missing file exits" 1 $?
fs ls "$root/nowhere" >/dev/null 2>&1; expect "ls of a missing folder exits" 1 $?
"${packed_config[@]}" child missing >/dev/null 2>&1; expect "config of a missing key exits" 1 $?
"$dvtool" config "$work/none.config" a b >/dev/null 2>&1; expect "config of a missing file exits" 1 $?
"$dvtool" fs --root "$root" cat >/dev/null 2>&1; expect "fs without a path exits" 2 $?
"$dvtool" config "$fixtures/config/inherit.config" child >/dev/null 2>&1; expect "config without a key exits" 2 $?

# Damaged packs fail with the pack's own code, not "not found" (-11065).
# bin.dat is the only entry, so --stored-size and --truncate hit it.
mkdir -p "$work/bin/a"
head -c 5000 /dev/zero | tr '\0' 'b' >"$work/bin/a/bin.dat"
"$mkpack" "$work/bin" "$work/plain.pack"
index_end=$(od -An -tu1 -j16 -N8 "$work/plain.pack" | awk '{ v = 0; for (i = 1; i <= NF; i++) v = v * 256 + $i; print v }')
"$mkpack" --truncate $((index_end + 100)) "$work/bin" "$work/short.pack"
"$mkpack" --compress-all --stored-size 2000000000 "$work/bin" "$work/huge.pack"
"$mkpack" --bad-magic "$work/bin" "$work/magic.pack"
for damaged in "short:-11303" "huge:-11303" "magic:-11303"; do
  name=${damaged%%:*}
  message=$("$dvtool" fs --root "$root" --pack "$work/$name.pack" cat "$root/a/bin.dat" 2>&1 >/dev/null)
  expect "cat from the $name pack exits" 1 $?
  [[ "$message" == *"(${damaged#*:})"* ]] || fail "cat from the $name pack: '$message'"
done
set -e

[ "$failures" -eq 0 ]
