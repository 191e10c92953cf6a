#!/bin/sh
# Version comparison and Base64 text from the command line, and bad
# arguments refused.
# usage: system_helpers.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

for case in "10.0 9.9|1" "9.9 10.0|-1" "1.2.3.4.5.6.7.8.9 1.2.3.4.5.6.7.8.0|0" "1.2b3 1.23|0" "1.2 1.2.0.0|0"; do
  args=${case%%|*}
  expect "versioncmp $args" "${case#*|}" "$("$dvtool" system versioncmp $args)"
done

expect "b64string abc" "YWJj length 5" "$("$dvtool" system b64string abc)"
expect "b64string empty" " length 1" "$("$dvtool" system b64string "")"
expect "b64string a" "YQ== length 5" "$("$dvtool" system b64string a)"

for args in "versioncmp 1" "versioncmp 1 2 3" "b64string"; do
  "$dvtool" system $args >/dev/null 2>&1
  expect "system $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
