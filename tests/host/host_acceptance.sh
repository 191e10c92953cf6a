#!/usr/bin/env bash
# host_acceptance.sh <host_smoke>
# 1. A first start (no .win.bin) runs two seconds and exits 0; the log shows
#    the GLEW version and the 1920x1080 start size; .win.bin then holds ten
#    lines: fullscreen 1 and a usable windowed rectangle.
# 2. With LICENSE.txt beside the binary, a second start while the first runs
#    exits 0 within a second, and the per-user data folder is mode 0700.
set -euo pipefail
smoke=$1
: "${DISPLAY:?the host checks need an X display}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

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
start=$(date +%s%N)
status=0
"$work/inst/host_smoke" --run-seconds 6 2>"$work/second.log" || status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || fail "second instance exited $status"
[ "$elapsed_ms" -lt 1000 ] || fail "second instance took ${elapsed_ms} ms"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "first instance exited $status"
for dir in "$XDG_DATA_HOME/tolvan" "$data"; do
  mode=$(stat -c %a "$dir")
  [ "$mode" = "700" ] || fail "$dir has mode $mode"
done
[ -f "$data/.win.bin" ] || fail "install mode wrote no .win.bin into the data folder"
echo "host acceptance: 2 passed, 0 failed"
