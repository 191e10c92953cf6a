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
set -e

[ "$failures" -eq 0 ]
