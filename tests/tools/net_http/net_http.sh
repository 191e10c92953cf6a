#!/usr/bin/env bash
# Usage: net_http.sh DVTOOL
# dvtool net http get against `openssl s_server -WWW` on a loopback port: a
# data directory holding the server's self-signed certificate as its CA
# bundle fetches the 13-byte file; one without a bundle fails verification.
set -euo pipefail
tool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

mkdir -p "$work/site" "$work/D/data/root/ssl" "$work/E"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cp "$work/cert.pem" "$work/D/data/root/ssl/cacert.pem"
printf 'hello, world\n' >"$work/site/a.txt"

(cd "$work/site" && exec openssl s_server -WWW -accept 127.0.0.1:0 -cert "$work/cert.pem" \
  -key "$work/key.pem" >"$work/server.log" 2>&1) &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^ACCEPT 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "FAIL: s_server did not start: $(cat "$work/server.log")" >&2; exit 1; }

expect "with the bundle" "result 0 status 200 bytes 13" \
  "$("$tool" net http get --data "$work/D" "https://127.0.0.1:$port/a.txt" 2>/dev/null)"
expect "without a bundle" "result -20006" \
  "$("$tool" net http get --data "$work/E" "https://127.0.0.1:$port/a.txt" 2>/dev/null || true)"
[ "$failures" -eq 0 ]
