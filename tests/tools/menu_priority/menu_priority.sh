#!/bin/sh
# The display priority of layouts by name: rows of the table (the chara rows,
# the two that share 45, the first and the last row), a name outside it, and
# a name that only begins like a row.
# usage: menu_priority.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "chara5 sysmessage title nosuch" "10
45
1
keep" "$("$dvtool" menu priority chara5 sysmessage title nosuch)"
expect "first and last rows" "30
45
45" "$("$dvtool" menu priority control dialog sysmessage)"
expect "no prefix match" "keep
keep" "$("$dvtool" menu priority chara chara10)"

"$dvtool" menu priority >/dev/null 2>&1
expect "no names exit" 2 "$?"
"$dvtool" menu nosuch >/dev/null 2>&1
expect "unknown subcommand exit" 2 "$?"

[ "$failures" -eq 0 ]
