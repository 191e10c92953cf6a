#!/usr/bin/env bash
# Usage: table_commands.sh MKEPK DVTOOL UICONST_HEADER
# The uiconst row 1::cnf_autosave::0::0.25::on:: prints the same cells whether
# its file has the generated header (typed records) or one whose last column
# is declared lstr (string-keyed rows); a missing row or table fails with 1,
# and the file is always the named table's own.
set -euo pipefail
mkepk=$1
dvtool=$2
header=$3
. "$(dirname "$0")/../check.sh"
cd "$work"
epk=D/data/root/data/epk
cells=$(printf 'id=1\nlabel=cnf_autosave\nint_value=0\nfloat_value=0.25\nstring_value=on')

write_table() {
  { cat "$1"; printf '1::cnf_autosave::0::0.25::on::\n'; } >uiconst.txt
  "$mkepk" uiconst.txt "$epk/uiconst.epk" >/dev/null
}
expect_output() {
  local expected=$1
  shift
  local output
  output=$("$@" 2>/dev/null) || { fail "$* exited $?"; return; }
  [ "$output" = "$expected" ] || fail "$*: printed '$output', expected '$expected'"
}

write_table "$header"
expect_output "$(printf 'typed\n%s' "$cells")" "$dvtool" table --data D uiconst label cnf_autosave
expect_output "$(printf 'typed\n%s' "$cells")" "$dvtool" table --data D UICONST number 1

sed 's/string_value=str::$/string_value=lstr::/' "$header" >lstr_header.txt
cmp -s "$header" lstr_header.txt && fail "the header did not change"
write_table lstr_header.txt
expect_output "$(printf 'string-keyed\n%s' "$cells")" "$dvtool" table --data D uiconst label cnf_autosave

for case in "uiconst label missing" "uistring label cnf_autosave" "nosuchtable id 1" "../uiconst id 1"; do
  set +e
  # shellcheck disable=SC2086
  "$dvtool" table --data D $case >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "dvtool table $case exited $status"
done

[ "$failures" -eq 0 ]
