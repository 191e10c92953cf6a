#!/usr/bin/env bash
# Usage: download.sh DVTOOL LOOPSERVE MKARC
# The file search, download and unpack of a mkarc archive served as
# /files/personal/pack.bin: the four result lines in order, the downloaded
# personal.dat equal to the archive, its files in the patch root pw_dev/ and
# the server's app version in version.conf; with the piece answers shuffled,
# doubled and the first damaged, the same bytes arrive.
set -euo pipefail
dvtool=$1
loopserve=$2
mkarc=$3
. "$(dirname "$0")/../check.sh"
mkdir -p "$work/tree/sub"
head -c 6000 /dev/urandom >"$work/tree/a.bin"
printf 'hello' >"$work/tree/sub/b.txt"
"$mkarc" "$work/tree" "$work/pack.bin"
. "$(dirname "$0")/../loopserve.sh"
# Serves the archive with the extra options given; sets $port.
serve() {
  loopserve_start "$1" "$loopserve" serverclient --seconds 60 \
    --versions ap_000.003.0000,bs_000.000.0000,0.0,nt_000.000.0000 \
    --file "/files/personal/pack.bin=$work/pack.bin" "${@:2}"
}
run() {
  "$dvtool" serverclient --data "$1" --server "127.0.0.1:$port" --env dev version find ".*pack.bin" \
    download /files/personal/pack.bin unpack /files/personal/pack.bin 2>>"$work/stderr"
}

serve plain
size=$(stat -c %s "$work/pack.bin")
expect "lines in order" "result 1 status 1|/files/personal/pack.bin|result 1 size $size|result 1" \
  "$(run "$work/D" | tr '\n' '|' | sed 's/|$//')"
E="$work/D/data"
cmp -s "$work/pack.bin" "$E/tmp/personal.dat" || fail "personal.dat differs from the archive"
cmp -s "$work/tree/a.bin" "$E/pw_dev/a.bin" || fail "a.bin not unpacked into the patch root"
expect "sub/b.txt" hello "$(cat "$E/pw_dev/sub/b.txt" 2>/dev/null)"
grep -q 'app_version: ap_000.003.0000' "$E/system/version.conf" || fail "version.conf lacks the server's app version"

serve disordered --shuffle --duplicate --corrupt-first
run "$work/D2" >/dev/null || fail "the disordered download failed"
cmp -s "$work/pack.bin" "$work/D2/data/tmp/personal.dat" || fail "the disordered download differs"

if [ "$failures" -ne 0 ]; then
  cat "$work/stderr" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "serverclient download: all checks passed"
