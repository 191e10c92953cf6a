#!/usr/bin/env bash
# Usage: mkresident.sh MKRESIDENT
# A list with a file entry, inline texts with escapes and a repeated name
# becomes the expected header and data bytes; bad lists fail with 1.
set -euo pipefail
mkresident=$1
. "$(dirname "$0")/../check.sh"
cd "$work"

mkdir -p src
printf 'PNGDATA' >src/logo.bin
cat >list.txt <<'LIST'
# comment and blank line are skipped

logo=src/logo.bin
msg="a\tb\n\x41\\\"z"
empty=""
logo="second"
LIST
"$mkresident" list.txt out.bin || fail "mkresident exited $?"
printf '4\nlogo::0::7::\nmsg::7::8::\nempty::15::0::\nlogo::15::6::\nPNGDATAa\tb\nA\\"zsecond' >expected.bin
cmp -s expected.bin out.bin || fail "bytes differ: $(od -c out.bin | head -5)"

# Unreadable entries and names that would break the header fail.
for bad in 'noequals' '=nameless' 'a::b="x"' 'missing=nofile.bin' 'q="unterminated' 'e="\q"'; do
  printf '%s\n' "$bad" >bad.txt
  set +e
  "$mkresident" bad.txt bad.bin 2>/dev/null
  status=$?
  set -e
  expect "status for '$bad'" 1 "$status"
done
long=$(head -c 1100 /dev/zero | tr '\0' n)
printf '%s="x"\n' "$long" >long.txt
set +e
"$mkresident" long.txt long.bin 2>/dev/null
status=$?
set -e
expect "status for an over-long header line" 1 "$status"
"$mkresident" 2>/dev/null && fail "no arguments accepted" || expect "usage status" 2 "$?"

[ "$failures" -eq 0 ]
