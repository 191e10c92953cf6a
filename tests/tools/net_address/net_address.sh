#!/usr/bin/env bash
# Usage: net_address.sh DVTOOL
# dvtool net adapters lists the loopback adapter, up, with 127.0.0.1/8;
# dvtool net ipv6 writes addresses in their short form with their zone;
# dvtool net json reads an answer's members leniently.
set -euo pipefail
tool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

adapters=$("$tool" net adapters 2>/dev/null)
loopback=$(grep '^LOOPBACK up' <<<"$adapters" || true)
[ -n "$loopback" ] || fail "no line starts with 'LOOPBACK up': $adapters"
case "$loopback" in
  *127.0.0.1/8*) ;;
  *) fail "the loopback line has no 127.0.0.1/8: $loopback" ;;
esac

expect "ipv6" "fe80::1%12 2001:db8::1:0:0:1 :: ::1" \
  "$("$tool" net ipv6 fe80:0:0:0:0:0:0:1%12 2001:db8:0:0:1:0:0:1 0:0:0:0:0:0:0:0 0:0:0:0:0:0:0:1 2>/dev/null)"
expect "json" "42 -3 true 7 2147483647" \
  "$("$tool" net json '{"a":"42abc","b":-3.9,"c":"Yes","d":null,"e":1e300}' int:a int:b bool:c int:d int:e 2>/dev/null)"
[ "$failures" -eq 0 ]
