#!/usr/bin/env bash
# Usage: userpath.sh DVTOOL
# 1. Hashed: "D/user/store/" and the MD5 of the number's 8 little-endian
#    bytes, the salt and the text, as md5sum computes it over the same bytes.
# 2. A number of 0 or below names the data directory itself, hashed or not.
# 3. Unhashed: "D/user/KIND/TEXT"; a kind or text that is not one plain
#    folder name is refused with exit 1 and nothing on stdout.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

salt=7E2B90D4A61F3C85B0E7D2946A1C5F38
digest() { # NUMBER_BYTES_ESCAPED TEXT
  printf "$1%s%s" "$salt" "$2" | md5sum | cut -d' ' -f1
}

expect "hashed" "D/user/store/$(digest '\x01\x00\x00\x00\x00\x00\x00\x00' 42)/" \
  "$("$dvtool" userpath --data D --kind store --number 1 --text 42 --hashed)"
# A number over one byte shows the byte order; no text hashes the salt alone.
expect "hashed, 258, no text" "D/user/cloud/$(digest '\x02\x01\x00\x00\x00\x00\x00\x00' '')/" \
  "$("$dvtool" userpath --data D --kind cloud --number 258 --hashed)"
# The hashed text never reaches the path, so it needs no check.
expect "hashed, text with a parent" "D/user/store/$(digest '\x01\x00\x00\x00\x00\x00\x00\x00' ../x)/" \
  "$("$dvtool" userpath --data D --kind store --number 1 --text ../x --hashed)"

expect "number 0, hashed" "D" "$("$dvtool" userpath --data D --kind store --number 0 --text 42 --hashed)"
expect "number -3" "D" "$("$dvtool" userpath --data D --kind store --number -3 --text 42)"

expect "unhashed" "D/user/store/42" "$("$dvtool" userpath --data D --kind store --number 1 --text 42)"
expect "unhashed, empty text" "D/user/store/" "$("$dvtool" userpath --data D --kind store --number 1 --text '')"

refused() { # WHAT ARGS...
  local what=$1 status=0 out
  shift
  out=$("$dvtool" userpath --data D --number 1 "$@" 2>"$work/err") || status=$?
  expect "$what: exit status" 1 "$status"
  expect "$what: output" "" "$out"
  grep -qF "refused" "$work/err" || fail "$what: no log line: $(cat "$work/err")"
}
refused "text ../x" --kind store --text ../x
refused "text .." --kind store --text ..
refused "text ." --kind store --text .
refused "text with a slash" --kind store --text a/b
refused "text with a backslash" --kind store --text 'a\b'
refused "kind with a slash" --kind a/b --text 42
refused "kind .." --kind .. --text 42 --hashed
refused "empty kind" --kind '' --text 42

[ "$failures" -eq 0 ] && echo "userpath: all checks passed"
exit "$failures"
