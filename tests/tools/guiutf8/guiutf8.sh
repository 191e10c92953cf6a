#!/bin/bash
# Character substrings of a kana text, the count of an invalid text (a
# continuation byte first, a cut last character), splitting with an empty
# delimiter and with empty pieces; then wrong command lines.
# usage: guiutf8.sh DVTOOL
set -u
dvtool=$1
. "$(dirname "$0")/../check.sh"

# The output whole, its last line feeds included (the "." keeps them).
check() {  # check EXPECTED ARGS...
  local expected=$1
  shift
  local out
  out=$("$dvtool" gui utf8 "$@" && echo .) || fail "gui utf8 $* exited $?"
  expect "gui utf8 $*" "$expected" "${out%.}"
}

check $'いう\n' substr 1 2 あいうえお
check $'いうえお\n' substr 1 -1 あいうえお
check $'\n' substr 5 1 あいうえお
check $'お\n' substr 4 9 あいうえお
check $'0\n' length $'\x80abc'
check $'0\n' length $'ab\xe3\x81'
check $'5\n' length あいうえお
check $'abc\n' split "" abc
check $'a\n\nb\n\n' split , $'a,,b,'

for args in "" "length" "substr 1 x abc" "substr 1 2" "split ," "count abc"; do
  "$dvtool" gui utf8 $args >/dev/null 2>&1
  expect "gui utf8 $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
