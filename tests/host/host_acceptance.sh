#!/usr/bin/env bash
# host_acceptance.sh <host_smoke>
# 1. A first start (no .win.bin) runs two seconds and exits 0; the log shows
#    the GLEW version and the 1920x1080 start size; .win.bin then holds ten
#    lines: fullscreen 1 and a usable windowed rectangle.
# 2. With LICENSE.txt beside the binary, a second start while the first runs
#    exits 0 while the first still holds the lock, and the per-user data
#    folder is mode 0700.
# 3. A crash in a developer run leaves <data>/crash/host_smoke-<time>-<user>.dmp;
#    in install mode <data>/crash/host_smoke-<time>-XXXXXXXX.dat (CRC-32 of
#    the user name), after pruning older .dat files to the newest 19 and
#    leaving .dmp files alone.
set -euo pipefail
smoke=$1
: "${DISPLAY:?the host checks need an X display}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Leak checking is off for these player runs: one check of a clean exit
# (Player.CleanExitReportsNoLeak) covers it, without a leak scan at every
# exit of the longer runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# --- 1. first start -------------------------------------------------------
mkdir "$work/dev"
cp "$smoke" "$work/dev/host_smoke"
status=0
"$work/dev/host_smoke" --run-seconds 2 2>"$work/dev.log" || status=$?
[ "$status" -eq 0 ] || { cat "$work/dev.log" >&2; fail "first start exited $status"; }
grep -q "GLEW_VERSION: " "$work/dev.log" || fail "no GLEW_VERSION line"
grep -q "InitialScreenSize: 1920x1080" "$work/dev.log" || fail "no InitialScreenSize: 1920x1080 line"
geometry="$work/dev/.win.bin"
[ -f "$geometry" ] || fail ".win.bin was not written"
mapfile -t lines <"$geometry"
[ "${#lines[@]}" -eq 10 ] || fail ".win.bin has ${#lines[@]} lines"
[ "${lines[5]}" = "1" ] || fail "sixth line (fullscreen) is '${lines[5]}'"
[ "${lines[8]}" -gt 0 ] && [ "${lines[9]}" -gt 0 ] || fail "no windowed rectangle: ${lines[*]}"

# --- 2. install mode and a second instance ----------------------------------
mkdir "$work/inst"
cp "$smoke" "$work/inst/host_smoke"
echo "licence" >"$work/inst/LICENSE.txt"
export XDG_DATA_HOME="$work/xdg"
data="$XDG_DATA_HOME/tolvan/mirelvantor"
lock="$data/.instance.lock"
"$work/inst/host_smoke" --run-seconds 6 2>"$work/first.log" &
first=$!
# The lock is held once a non-blocking flock on it fails.
held=no
for _ in $(seq 100); do
  if [ -f "$lock" ] && ! flock -n "$lock" true; then held=yes; break; fi
  sleep 0.1
done
[ "$held" = yes ] || fail "the first instance holds no lock"
status=0
"$work/inst/host_smoke" --run-seconds 6 2>"$work/second.log" || status=$?
[ "$status" -eq 0 ] || fail "second instance exited $status"
# Returning at once means returning while the first still runs and holds the
# lock, however slow the machine.
if flock -n "$lock" true; then fail "the second instance returned only after the first had ended"; fi
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "first instance exited $status"
for dir in "$XDG_DATA_HOME/tolvan" "$data"; do
  mode=$(stat -c %a "$dir")
  [ "$mode" = "700" ] || fail "$dir has mode $mode"
done
[ -f "$data/.win.bin" ] || fail "install mode wrote no .win.bin into the data folder"

# --- 3. crash dumps ---------------------------------------------------------
crash_run() {  # crash_run BINARY LOG: the run must die of its signal
  local status=0
  "$1" --crash >"$2" 2>&1 || status=$?
  [ "$status" -gt 128 ] || fail "--crash exited $status instead of dying"
  grep -q "crash!!" "$2" || fail "no crash!! line in $2"
  grep -q ">>> BACKTRACE >>>" "$2" || fail "no backtrace in $2"
}
crash_run "$work/dev/host_smoke" "$work/crash-dev.log"
user=$(id -un)
ls "$work/dev/crash" | grep -Eq "^host_smoke-[0-9]{8}_[0-9]{6}-$user\.dmp$" ||
  fail "developer dump name: $(ls "$work/dev/crash")"

crash_dir="$data/crash"
mkdir -p "$crash_dir"
for i in $(seq -w 1 25); do
  touch -d "2020-01-01 00:00:$i" "$crash_dir/old-$i.dat"
done
touch -d "2019-01-01" "$crash_dir/kept.dmp"
crash_run "$work/inst/host_smoke" "$work/crash-inst.log"
ls "$crash_dir" | grep -Eq '^host_smoke-[0-9]{8}_[0-9]{6}-[0-9A-F]{8}\.dat$' || fail "install dump name: $(ls "$crash_dir")"
dat_count=$(ls "$crash_dir" | grep -c '\.dat$')
[ "$dat_count" -eq 20 ] || fail "$dat_count .dat files after pruning, expected 19 older plus the new one"
[ ! -e "$crash_dir/old-01.dat" ] && [ -e "$crash_dir/old-25.dat" ] || fail "pruning did not keep the newest"
[ -e "$crash_dir/kept.dmp" ] || fail "a .dmp file was pruned"
echo "host acceptance: 3 passed, 0 failed"
