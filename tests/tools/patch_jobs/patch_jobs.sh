#!/usr/bin/env bash
# Usage: patch_jobs.sh DVTOOL MKPATCH LOOPSERVE LAYOUT_DIR
# A fresh installation gets the listed files and the applied list's digest
# (the hs of mkpatch), its archives removed; a second run finds nothing to
# fetch. An archive with one byte changed ends the run at its seal check with
# nothing installed and no unsealed copy left; without the data path's CA
# bundle the list transfer fails verification and nothing is written.
set -euo pipefail
dvtool=$1
mkpatch=$2
loopserve=$3
layout=$4
. "$(dirname "$0")/../check.sh"
hs=$("$mkpatch" --layout "$layout/layout.txt" --out "$work/S" --app a.b.c --env rel --platform win)
hs=${hs#hs }

. "$(dirname "$0")/../loopserve.sh"
# serve NAME [loopserve switches]: starts a server; its port lands in $port.
serve() {
  local name=$1
  shift
  loopserve_start "$name" "$loopserve" https --root "$work/S" --cert-out "$work/$name.pem" --seconds 120 "$@"
}
# install W CA: a data directory W/inst whose data path trusts CA.
install() {
  mkdir -p "$1/inst/data/root/ssl"
  [ -z "$2" ] || cp "$2" "$1/inst/data/root/ssl/cacert.pem"
}
jobs() {  # jobs W PORT
  "$dvtool" patch jobs --data "$1/inst" --patch-url "https://127.0.0.1:$2/patch/app" --app a.b.c --env rel \
    --platform win --pause-scale 0 2>>"$work/stderr"
}
lines() { grep -E '^(list|check|download|extract|commit) ' | tr '\n' '|'; }

serve plain
install "$work/W" "$work/plain.pem"
out=$(jobs "$work/W" "$port") && status=0 || status=$?
expect "first run exits" 0 "$status"
case $(echo "$out" | lines) in
  "list 1|check download "[1-9]*" required "[1-9]*"|download 0|extract 0|commit $hs|") ;;
  *) fail "first run printed: $(echo "$out" | lines)" ;;
esac
E="$work/W/inst/data"
cmp -s "$E/root/data/one.txt" "$layout/files/one.txt" || fail "one.txt differs from its source"
cmp -s "$E/root/two.txt" "$layout/files/two.txt" || fail "two.txt differs from its source"
[ ! -e "$E/.patch/a.b.c" ] || fail "the archives' folder is left"
out=$(jobs "$work/W" "$port") && status=0 || status=$?
expect "second run exits" 0 "$status"
expect "second run checks" "check download 0 required 0" "$(echo "$out" | grep '^check ')"

serve flipped --flip patch/app/a.b.c/rel/win/first.dat
install "$work/F" "$work/flipped.pem"
out=$(jobs "$work/F" "$port") && status=0 || status=$?
expect "damaged archive exits" 1 "$status"
expect "damaged archive's last line" "extract -11316" "$(echo "$out" | tail -n 1)"
expect "files installed from a damaged archive" "" "$(cd "$work/F/inst/data" && find root -type f ! -name cacert.pem)"
expect "unsealed copies left" "" "$(find "$work/F" -name '*.tmp2')"

install "$work/U" ""
out=$(jobs "$work/U" "$port") && status=0 || status=$?
expect "untrusted server exits" 1 "$status"
expect "untrusted server's last line" "list -20006" "$(echo "$out" | tail -n 1)"
expect "files written for an untrusted server" "" "$(find "$work/U/inst/data" -mindepth 1 ! -type d)"
expect "folders made for an untrusted server" "$work/U/inst/data/root/ssl" \
  "$(find "$work/U/inst/data" -mindepth 1 -type d | sort | tail -n 1)"

if [ "$failures" -ne 0 ]; then
  cat "$work/stderr" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "patch jobs: all checks passed"
