#!/usr/bin/env bash
# Usage: kag_run.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES
# Plays the waits case with `dvtool kag run` and compares the span trace and
# the command attributes with CASE/*.expected. 50 ms frames:
# every wait of the scripts ends within a few frames, far below the limit.
# A script the data folder does not hold fails the run.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
. "$(dirname "$0")/../check.sh"

run() {  # run CASE OPTION SCRIPT: compares with CASE/SCRIPT-without-.ks.OPTION.expected
  local case=$1 option=$2 script=$3
  local expected="$sources/$case/${script%.ks}.${option#--}.expected"
  "$dvtool" kag run --data "$work/$case" --frames 200 --dt 0.05 "$option" "$script" >"$work/out" 2>"$work/log" ||
    fail "$case $option: dvtool exited $? ($(tail -n 3 "$work/log"))"
  diff -u "$expected" "$work/out" >&2 || fail "$case $option: output differs from $expected"
}

for case in waits; do
  "$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/$case" "$work/$case" || fail "$case: mkkagdata exited $?"
done
run waits --trace waits.ks
run waits --attrs waits.ks

status=0
"$dvtool" kag run --data "$work/waits" --frames 1 missing.ks >"$work/out" 2>"$work/log" || status=$?
expect "a missing script's exit code" 1 "$status"
grep -q "^dvtool: the script missing.ks is not in " "$work/log" || fail "a missing script: $(tail -n 1 "$work/log")"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "kag run: all checks passed"
