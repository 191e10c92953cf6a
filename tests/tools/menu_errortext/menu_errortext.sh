#!/bin/sh
# Entry 0 for codes past the table, with the code as given; the most negative
# code; a code above 10000 that lands on a supplied entry; a bad argument.
# usage: menu_errortext.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

entry0="通信エラーが発生しました。"
expect "200, 0 and -2^31" "$entry0 (200)
$entry0 (0)
$entry0 (-2147483648)" "$("$dvtool" menu errortext 200 0 -2147483648)"
expect "10002 and -2" "通信がタイムアウトしました。 (10002)
通信がタイムアウトしました。 (-2)" "$("$dvtool" menu errortext 10002 -2)"

"$dvtool" menu errortext 2147483648 >/dev/null 2>&1
expect "out-of-range code exit" 2 "$?"

[ "$failures" -eq 0 ]
