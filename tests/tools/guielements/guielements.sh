#!/bin/sh
# The 83 type names in registration order, each key the zlib CRC-32 of its
# name and no two keys equal; the tree of layer "refs": the window copied
# from components/frame.gut with its background, the self-referring
# components/loop.gut refused once on stderr; a missing layer and wrong
# command lines fail.
# usage: guielements.sh DVTOOL ELEMENTS_ROOT
set -u
dvtool=$1
root=$2
. "$(dirname "$0")/../check.sh"

"$dvtool" gui types >"$work/types" 2>"$work/err"
expect "types exit" 0 "$?"
expect "types count" 83 "$(wc -l <"$work/types" | tr -d ' ')"
expect "first type" "ButtonComponentNode 1125e3ab" "$(head -n 1 "$work/types")"
case $(tail -n 1 "$work/types") in
  "MovieNode "*) ;;
  *) fail "last type: $(tail -n 1 "$work/types")" ;;
esac
python3 - "$work/types" <<'PY' || fail "types: keys"
import sys, zlib
keys = set()
bad = 0
with open(sys.argv[1], encoding="utf-8") as lines:
    for line in lines:
        name, key = line.split()
        if len(key) != 8 or key != "%08x" % zlib.crc32(name.encode()):
            print("wrong key: " + line.strip(), file=sys.stderr)
            bad += 1
        keys.add(key)
if len(keys) != 83:
    print("%d distinct keys" % len(keys), file=sys.stderr)
    bad += 1
sys.exit(1 if bad else 0)
PY

"$dvtool" gui tree --root "$root" --layer refs >"$work/tree" 2>"$work/err"
expect "tree exit" 0 "$?"
for line in "/refs@layer/W@widget/frame 18" "/refs@layer/W@widget/frame/back 4"; do
  grep -qxF "$line" "$work/tree" || fail "tree: '$line' missing from: $(cat "$work/tree")"
done
expect "self-reference refused once" 1 \
  "$(grep -cF "findRefComponentNodeFromFile: コンポーネントが見つかりませんでした。" "$work/err")"

out=$("$dvtool" gui tree --root "$root" --layer absent 2>"$work/err")
expect "absent layer exit" 1 "$?"
expect "absent layer output" "" "$out"

for args in "types x" "tree" "tree --root $root" "tree --layer refs" "tree --root $root --layer" \
  "tree --root $root --layer refs --depth 1"; do
  "$dvtool" gui $args >/dev/null 2>&1
  expect "gui $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
