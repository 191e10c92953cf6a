#!/usr/bin/env bash
# Usage: load_commands.sh DVTOOL MKFILEINFO FIXTURES_DIR
# mkfileinfo writes the index text and data file of a pack; `dvtool load`
# runs the game's loader over it: the entry's scale cell sets the image
# scale, language 1 picks the "_us" WebP, and a loose script below
# data/root/data/kag/ wins over the packed one, followed by 16 zero bytes.
set -euo pipefail
dvtool=$1
mkfileinfo=$2
fixtures=$3
. "$(dirname "$0")/../check.sh"
expect_status() {  # expect_status DESCRIPTION STATUS COMMAND...
  local description=$1 status=$2
  shift 2
  local actual=0
  "$@" >/dev/null 2>&1 || actual=$?
  [ "$actual" = "$status" ] || fail "$description: exit $actual, expected $status"
}

data="$work/D"
mkdir -p "$work/src" "$data/data/root/data/kag"
cp "$fixtures/loader/bg001.webp" "$fixtures/loader/bg001_us.webp" "$work/src/"
printf 'packed scene\n' >"$work/src/scene.ks"
"$mkfileinfo" --unit base --scale bg001.webp=0.5 --scale bg001_us.webp=0.5 "$work/src" "$data/data/pack" img

# Offsets follow the sorted names; the hash is the content's CRC-32.
expect "index of scene.ks" "scene::ks::base::64::13::8e64a3fc::::1::0::0::" \
  "$(grep '^scene::' "$data/data/pack/fileinfo_img.txt")"
expect "data file size" "77" "$(wc -c <"$data/data/pack/img.dat" | tr -d ' ')"

load() { "$dvtool" load --data "$data" "$@" 2>/dev/null; }

expect "decoded image with scale cell 0.5" "bg001.webp 1024x1024 scale 2.0" "$(load --flags 1 bg001.webp)"
expect "language 1 takes the _us variant" "bg001_us.webp 1024x1024 scale 2.0" "$(load --flags 1 --lang 1 bg001.webp)"
expect "language 9 has no variant here" "bg001.webp 1024x1024 scale 2.0" "$(load --flags 1 --lang 9 bg001.webp)"

# A pack entry's size is its stored size; a loose script's counts its 16
# trailing zero bytes as well.
printf 'packed scene\n' >"$work/packed.expected"
load scene.ks >"$work/packed.out" || fail "packed scene.ks did not load"
cmp -s "$work/packed.expected" "$work/packed.out" || fail "packed scene.ks bytes"

printf 'loose scene' >"$data/data/root/data/kag/scene.ks"
{ printf 'loose scene'; head -c 16 /dev/zero; } >"$work/loose.expected"
load scene.ks >"$work/loose.out" || fail "loose scene.ks did not load"
cmp -s "$work/loose.expected" "$work/loose.out" || fail "loose scene.ks should win over the packed one"

expect_status "missing resource" 1 "$dvtool" load --data "$data" missing.png
expect_status "no data folder" 2 "$dvtool" load scene.ks
expect_status "bad language" 2 "$dvtool" load --data "$data" --lang 12 scene.ks
mkdir -p "$work/dup"
printf 'a' >"$work/dup/a.png"
printf 'A' >"$work/dup/A.webp"
expect_status "names equal but for case" 1 "$mkfileinfo" "$work/dup" "$work/dup_out" dup
expect_status "scale of a file not there" 1 "$mkfileinfo" --scale none.webp=1 "$work/src" "$work/x" x

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "load commands: all checks passed"
