#!/usr/bin/env bash
# Usage: epk_commands.sh MKEPK DVTOOL SAMPLE_TXT
# A table written by mkepk is found and read by dvtool epk; with language 3
# an empty French file falls back to the "us" one; a file under another name
# does not open.
set -euo pipefail
mkepk=$1
dvtool=$2
sample=$3
. "$(dirname "$0")/../check.sh"
cd "$work"
expect_output() {
  local expected=$1
  shift
  local output
  output=$("$@" 2>/dev/null) || { fail "$* exited $?"; return; }
  [ "$output" = "$expected" ] || fail "$*: printed '$output', expected '$expected'"
}

# The header digest mkepk prints is the MD5 of the header line.
digest=$("$mkepk" "$sample" D/data/epk/sample.epk)
expected_digest=$(head -n 1 "$sample" | md5sum | cut -d' ' -f1)
[ "$digest" = "$expected_digest" ] || fail "mkepk printed '$digest', expected '$expected_digest'"

expect_output hello "$dvtool" epk --data D sample id 1001
expect_output hello "$dvtool" epk --data D sample number 1001
expect_output "$(printf 'two\nlines')" "$dvtool" epk --data D sample label two_lines

# Language 3 (fr): an empty French file gives way to the "us" one.
mkdir -p D/data/locale/fr/epk
: >D/data/locale/fr/epk/sample.epk
printf 'id=qid::label=str::jp=lstr::\n1001::greeting::hello from us::\n' >us.txt
"$mkepk" us.txt D/data/locale/us/epk/sample.epk >/dev/null
expect_output "hello from us" "$dvtool" epk --data D --language 3 sample id 1001
expect_output hello "$dvtool" epk --data D --language 0 sample id 1001

# A missing row, and a file sealed under another name, fail with 1.
for case in "sample id 9999" "renamed id 1001"; do
  cp D/data/epk/sample.epk D/data/epk/renamed.epk
  set +e
  # shellcheck disable=SC2086
  "$dvtool" epk --data D $case >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "dvtool epk $case exited $status"
done

[ "$failures" -eq 0 ]
