#!/usr/bin/env bash
# Usage: kag_flash.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# One 100 ms "flushcombo" pulse sampled at its start, peak, falling half and
# end; a pulse of 0 ms ends at once. Then flicker.ks played to its end: an
# even flicker of three pulses of 100 ms, and an accelerating one whose
# pulses shorten from 150 to 50 ms.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

has_line() {  # has_line FILE LINE: LINE is one whole line of FILE
  grep -qFx -- "$2" "$1" || fail "$(basename "$1"): no line '$2' in: $(tr '\n' '|' <"$1")"
}

expect "kag flash" "0 0|50 224|75 112|100 removed|" \
  "$("$dvtool" kag flash --time 100 --at 0,50,75,100 | tr '\n' '|')"
expect "kag flash without time" "0 removed|" "$("$dvtool" kag flash --time 0 --at 0 | tr '\n' '|')"

"$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/flash" "$work/flash" || fail "flash: mkkagdata exited $?"
"$dvtool" kag run --data "$work/flash" --frames 300 --attrs flicker.ks >"$work/flicker" 2>"$work/flicker.log" ||
  fail "flicker.ks: dvtool exited $? ($(tail -n 3 "$work/flicker.log"))"
for line in "flushcombo repeatcount=0 time=100" "flushcombo repeatcount=1 time=100" \
  "flushcombo repeatcount=2 time=100" "flushcombo repeatcount=0 time=150" "flushcombo repeatcount=2 time=50"; do
  has_line "$work/flicker" "$line"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag flash: all checks passed"
