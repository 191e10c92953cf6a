#!/usr/bin/env bash
# Usage: cloud.sh DVTOOL
# Without a store client the container travels to the private folder
# T/dravel-cloud-<uid> (0700) as P_udat_dev.bin (0600): base64 text whose
# bytes from offset 8 are the container. A forced download puts the
# uploaded container back byte for byte and keeps the replaced one as
# ".pre"; a plain download of a copy that is not newer writes nothing; a
# damaged copy fails and leaves the container alone.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
root="$work/R"
export TMPDIR="$work/T"
mkdir -p "$root" "$TMPDIR"
folder="$TMPDIR/dravel-cloud-$(id -u)"
copy="$folder/P_udat_dev.bin"
db() { "$dvtool" savedb --root "$root" --env dev "$@" 2>/dev/null; }
cloud() { "$dvtool" cloud --root "$root" --env dev --project P "$@" 2>"$work/log"; }

db set 0 k v --save || fail "set v"
cloud upload >/dev/null || fail "upload exited $?"
expect "folder mode" 700 "$(stat -c %a "$folder")"
expect "file mode" 600 "$(stat -c %a "$copy")"
base64 -d "$copy" | tail -c +9 >"$work/sent"
cmp -s "$work/sent" "$root/udat_dev.bin" || fail "uploaded bytes from offset 8 differ from the container"
expect "time stamp size after upload" 8 "$(stat -c %s "$root/.udat_dev.timestamp")"

# Not newer than the last transfer: nothing is written.
db set 0 k v2 --save || fail "set v2"
cp "$root/udat_dev.bin" "$work/v2"
cloud download >/dev/null || fail "plain download exited $?"
cmp -s "$root/udat_dev.bin" "$work/v2" || fail "a plain download of an older copy wrote the container"

cloud download --force >/dev/null || fail "forced download exited $?"
cmp -s "$root/udat_dev.bin" "$work/sent" || fail "container is not the uploaded one"
cmp -s "$root/udat_dev.bin.pre" "$work/v2" || fail ".pre does not hold the v2 container"
expect "time stamp size" 8 "$(stat -c %s "$root/.udat_dev.timestamp")"
expect "value after download" v "$(db get 0 k)"
[ ! -e "$root/.cloud.dat" ] || fail "the download's temporary file was left behind"

# A copy whose container fails its digest: reported, container untouched.
cp "$root/udat_dev.bin" "$work/before"
cp "$work/sent" "$work/damaged"
byte=$(od -An -tu1 -j 4100 -N1 "$work/damaged" | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$work/damaged" bs=1 seek=4100 conv=notrunc 2>/dev/null
{ printf '\0\0\0\0\0\0\0\1'; cat "$work/damaged"; } | base64 -w0 >"$copy"
cloud download --force >"$work/out" && fail "a damaged copy was accepted"
expect "damaged download result" "result -13003" "$(cat "$work/out")"
cmp -s "$root/udat_dev.bin" "$work/before" || fail "a damaged download changed the container"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "cloud commands: all checks passed"
