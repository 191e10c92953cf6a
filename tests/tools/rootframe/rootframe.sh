#!/usr/bin/env bash
# Usage: rootframe.sh MKINF DVTOOL FIXTURES
# A development marker gives the development version text and lets
# dravel.config change the environment; a release marker gives the release
# text and the file is ignored; a missing marker is logged as an assertion
# and the frame is still made.
set -euo pipefail
mkinf=$1
dvtool=$2
fixtures=$3
. "$(dirname "$0")/../check.sh"
expect_line() { # OUTPUT LINE WHAT
  grep -qxF -- "$2" <<<"$1" || fail "$3: expected '$2' in:"$'\n'"$1"
}

exe=$work/exe
data=$work/home
mkdir -p "$exe" "$data/data"
cp "$fixtures/dep.dat" "$fixtures/ver.dat" "$exe/"
cp "$fixtures/dravel.config" "$data/data/"

run() {
  "$dvtool" rootframe --exe-dir "$exe" --data "$data" 2>"$work/log"
}

# Development marker: the version text of construction, then the file's keys.
"$mkinf" dev "$exe/inf.dat"
out=$(run) || fail "dev run exited $?"
expect_line "$out" "version: dev Ver 1.0.0 ( r42 )" "dev version text"
expect_line "$out" "workdir: $data/data" "dev work dir"
expect_line "$out" "serverenv: qa" "dev reads server_env"
expect_line "$out" "memory_level: 2" "memory level without a window"
grep -qF "<dravel::fw::util::addFileUtilPackSharedPath('$data/data')>" "$work/log" \
  || fail "shared pack path not logged"
[ "$(grep -cF 'addFileUtilPackSharedPath' "$work/log")" = 1 ] || fail "shared pack path logged more than once"

# Release marker: the file has no effect.
"$mkinf" rel "$exe/inf.dat"
out=$(run) || fail "rel run exited $?"
expect_line "$out" "version: Ver 1.0.0" "rel version text"
expect_line "$out" "serverenv: rel" "rel ignores server_env"
expect_line "$out" "disp_debug_string: false" "rel ignores disp_debug_string"
expect_line "$out" "debug_mode: false" "rel ignores debug_mode"

# Store release marker: release as well.
"$mkinf" relsteam "$exe/inf.dat"
out=$(run) || fail "relsteam run exited $?"
expect_line "$out" "serverenv: rel" "relsteam environment"

# A marker of another size and a missing one: logged, and the frame is made.
printf 'short' >"$exe/inf.dat"
out=$(run) || fail "short marker run exited $?"
grep -qF "fb->getSize() == 16 <dravel assertion failed>" "$work/log" || fail "size assertion not logged"
rm "$exe/inf.dat"
out=$(run) || fail "missing marker run exited $?"
grep -qF "fb != nullptr <dravel assertion failed>" "$work/log" || fail "missing marker assertion not logged"
grep -qF "serverenv_.length() > 0 <dravel assertion failed>" "$work/log" || fail "empty environment not asserted"
expect_line "$out" "workdir: $data/data" "work dir without a marker"

# Usage errors.
set +e
"$mkinf" prod "$work/x.dat" 2>/dev/null; [ $? = 2 ] || fail "mkinf accepted an unknown marker"
"$dvtool" rootframe --exe-dir "$exe" 2>/dev/null; [ $? = 2 ] || fail "rootframe without --data is not a usage error"
set -e

[ "$failures" = 0 ] && echo "rootframe: all checks passed"
exit "$failures"
