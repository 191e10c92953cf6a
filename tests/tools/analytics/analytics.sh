#!/usr/bin/env bash
# Usage: analytics.sh DVTOOL
# An analytics event is logged as its JSON text, the name's upper-case
# letters, blank and hyphen dropped, then its members in key order.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
"$dvtool" analytics event "Stage-Clear 2" 5 >"$work/out" 2>&1 || fail "dvtool analytics failed"
expect "event lines" '{|"type":"anyi",|"tagelear2":5|}|key tagelear2 : 5|key type : anyi' \
  "$(grep -E '^(\{|\}|"|key )' "$work/out" | tr '\n' '|' | sed 's/|$//')"
if [ "$failures" -ne 0 ]; then
  cat "$work/out" >&2
  exit 1
fi
echo "analytics: all checks passed"
