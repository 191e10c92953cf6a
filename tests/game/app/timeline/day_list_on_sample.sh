#!/usr/bin/env bash
# Usage: day_list_on_sample.sh DVTOOL SAMPLE
# The sample's day list: the prologue's three days, then the first Kestle
# day (two scenes) being played; a name without a row is skipped. Paging
# back from it reaches the prologue's third day; the prologue's first day
# has none before it.
set -u
dvtool=$1
sample=$2
. "$(dirname "$0")/../../../tools/check.sh"

passed=(プロローグ1日目.ks プロローグ2日目.ks プロローグ3日目.ks ケストルルート一日目-00.ks ケストルルート一日目-01.ks
  nosuch.ks)
run() {
  "$dvtool" menu timeline --data "$sample" "$@" "${passed[@]}" 2>"$work/log.txt" || fail "dvtool menu timeline $*"
}
expect "the Kestle day" "records 5 today 3 current 4 ending 0" "$(run --current ケストルルート一日目-01.ks)"
expect "a day back" "records 5 today 3 current 4 ending 0
previous 2 today 2 current 2" "$(run --current ケストルルート一日目-01.ks --previous)"
expect "none before the first day" "previous -1 today 0 current 0" \
  "$(run --current プロローグ1日目.ks --previous | tail -1)"
[ "$failures" -eq 0 ]
