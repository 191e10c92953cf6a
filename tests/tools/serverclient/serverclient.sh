#!/usr/bin/env bash
# Usage: serverclient.sh DVTOOL LOOPSERVE
# A first version check fetches the account (request 6), stores it as a
# 168-byte file of mode 0600 named after the server and port, writes
# version.conf and reports status 1 (the server's app version is newer); a
# second run only checks versions (request 8); a stream connection gives the
# same answer. With no server listening the operation ends with -3 after its
# tries and the account files stay as they were.
set -euo pipefail
dvtool=$1
loopserve=$2
. "$(dirname "$0")/../check.sh"
data="$work/D"
log="$work/L"
"$loopserve" serverclient --port-file "$work/PF" --log "$log" --seconds 60 \
  --versions ap_000.002.0000,bs_000.000.0000,0.0,nt_000.000.0000 &
server=$!
stop_server() { kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
trap 'stop_server; rm -rf "$work"' EXIT
for _ in $(seq 1 500); do
  [ -s "$work/PF" ] && break
  sleep 0.01
done
[ -s "$work/PF" ] || { echo "FAIL: loopserve wrote no port" >&2; exit 1; }
port=$(cat "$work/PF")
sc() { "$dvtool" serverclient --data "$data" --server "127.0.0.1:$port" "$@" 2>>"$work/stderr"; }

expect "first version check" "result 1 status 1" "$(sc version)"
account="$data/data/system/account.127.0.0.1_$(printf %05d "$port").dat"
expect "account file size" 168 "$(stat -c %s "$account" 2>/dev/null)"
expect "account file mode" 600 "$(stat -c %a "$account" 2>/dev/null)"
grep -q '^dvtool.serverclient{' "$data/data/system/version.conf" || fail "version.conf lacks the application's section"
expect "requests of the first run" "6 8" "$(tr '\n' ' ' <"$log" | sed 's/ $//')"
cp "$account" "$work/account.before"

expect "second version check" "result 1 status 1" "$(sc version)"
expect "requests after the second run" "6 8 8" "$(tr '\n' ' ' <"$log" | sed 's/ $//')"
expect "stream version check" "result 1 status 1" "$(sc --tcp version)"
cmp -s "$account" "$work/account.before" || fail "the stored account changed"

# The server gone: every try times out (waits scaled down), nothing stored.
stop_server
ls -l "$data/data/system" >"$work/files.before"
expect "unreachable server" "result -3" "$(sc --wait-scale 0.01 version || true)"
ls -l "$data/data/system" >"$work/files.after"
cmp -s "$work/files.before" "$work/files.after" || fail "the account files changed"
cmp -s "$account" "$work/account.before" || fail "the account changed"

if [ "$failures" -ne 0 ]; then
  cat "$work/stderr" >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "serverclient commands: all checks passed"
