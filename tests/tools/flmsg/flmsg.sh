#!/usr/bin/env bash
# Usage: flmsg.sh DVTOOL
# dvtool flmsg prints the table's counts, an entry as "ID TEXT", the one
# two-line entry on one line with --escape, and refuses a number without entry.
set -uo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

expect "stats" "entries 625 first 1000 last 10001 numbered 159 lettered 68 plain 398 duplicates 5" \
  "$("$dvtool" flmsg stats)"
expect "entry 2101" \
  "2101 URLVariables.decode() に渡される文字列は、名前 / 値のペアを含む、URL エンコーディングされたクエリ文字列でなければなりません。" \
  "$("$dvtool" flmsg 2101)"

escaped=$("$dvtool" flmsg 3614 --escape)
expect "3614 --escape lines" 1 "$(printf '%s\n' "$escaped" | wc -l)"
expect "3614 --escape line feeds" 1 "$(printf '%s' "$escaped" | grep -o '\\n' | wc -l)"

missing=$("$dvtool" flmsg 3767)
expect "3767 exit" 1 "$?"
expect "3767" "no entry 3767" "$missing"

[ "$failures" -eq 0 ]
