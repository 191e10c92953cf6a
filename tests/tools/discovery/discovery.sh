#!/usr/bin/env bash
# Usage: discovery.sh DVTOOL LOOPSERVE
# A question asked over UDP is answered with the responder's text; with the
# responder deaf to datagrams the conductor falls back to TCP after four
# failed attempts and says so. A conductor file answers a question with the
# values of its five-part section first, its three-part section next, and
# the hardware rating of its "hwdb".
set -euo pipefail
dvtool=$1
loopserve=$2
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../loopserve.sh"

# start_responder NAME OPTIONS...: the responder's port in $port.
start_responder() {
  local name=$1
  shift
  loopserve_start "$name" "$loopserve" discovery --log "$work/$name.log" --seconds 60 "$@"
}

start_responder udp --answer "env A"
expect "answer over UDP" "result 1
env A" "$("$dvtool" discover --server 127.0.0.1 --ports "$port-$port" q1 2>"$work/udp.err")"
expect "UDP exchange" "udp q1" "$(cat "$work/udp.log")"

start_responder tcp --answer "env A" --udp-off
# The transport prints its "connect port" lines before the result.
expect "answer over TCP" "result 1
env A" "$("$dvtool" discover --server 127.0.0.1 --ports "$port-$port" q1 2>"$work/tcp.err" | tail -n 2)"
grep -q "Conductor::query udp failed" "$work/tcp.err" || fail "no UDP failure logged"
grep -q "Conductor::query tcp success 1" "$work/tcp.err" || fail "no TCP success logged"
expect "TCP exchange" "tcp q1" "$(grep tcp "$work/tcp.log")"

cat >"$work/conductor.conf" <<'CONF'
a_jp_rel_win_1.0 {
  patch_host: h5
}
a_jp_rel {
  patch_host: h3
  patch_port: 443
  patch_protocol: https
  review_url_linux: https://r/
}
hwdb {
  hw_00000000: linux:box::0.5::3
}
CONF
answer=$("$dvtool" patchenv --conf "$work/conductor.conf" --query "a::rel::win::7::1.0::jp::32400::linux::box::::k::")
for line in "pe:rel" "ht:h5" "pr:https" "po:443" "dl:" "rv:https://r/" "sp:0" "hw:2048|3"; do
  grep -qxF "$line" <<<"$answer" || fail "patchenv lacks the line '$line'"
done
expect "patchenv sections" "pt { pp { wb { gm {" "$(grep ' {$' <<<"$answer" | tr '\n' ' ' | sed 's/ $//')"

if [ "$failures" -ne 0 ]; then
  cat "$work"/*.err >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "discovery commands: all checks passed"
