#!/usr/bin/env bash
# Usage: fl_load.sh DVTOOL
# dvtool fl load reads a file below the data path with the runtime's URL
# loader: "open", "HttpStatus", "complete", then the data as text (the
# byte-order mark skipped) or as bytes (kept). A missing file, and a name
# that climbs out of the data path to a file that exists, give "ioError"
# alone and exit 1.
set -uo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"

dir=$work
mkdir -p "$dir/data/save"
printf '\xef\xbb\xbfAB' >"$dir/data/save/d.txt"
printf 'outside' >"$dir/d.txt"

expect "text" "open
HttpStatus
complete
data text AB" "$("$dvtool" fl load --data "$dir" --format text /save/d.txt 2>/dev/null)"
expect "binary" "open
HttpStatus
complete
data bytes EFBBBF4142" "$("$dvtool" fl load --data "$dir" --format binary /save/d.txt 2>/dev/null)"

missing=$("$dvtool" fl load --data "$dir" /save/none.txt 2>/dev/null)
expect "missing exit" 1 "$?"
expect "missing" "ioError" "$missing"

outside=$("$dvtool" fl load --data "$dir" ../d.txt 2>/dev/null)
expect "outside exit" 1 "$?"
expect "outside" "ioError" "$outside"

[ "$failures" -eq 0 ]
