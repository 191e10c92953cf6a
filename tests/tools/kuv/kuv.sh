#!/usr/bin/env bash
# Usage: kuv.sh DVTOOL LOOPSERVE
# A sign-in with mail address and password prints the user; the save text
# goes up with the Bearer token and comes back byte for byte; no token ever
# reaches dvtool's log. A page of friends arrives with their pictures. A
# spoiled state gives -15000; with nothing listening the sign-in fails and
# nothing is written under the data directory. Over the JSON-RPC socket a
# room request answers after the room list, pushed notifications raise their
# events, and without the authority the connection fails before any request.
set -euo pipefail
dvtool=$1
loopserve=$2
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../loopserve.sh"

# start_service NAME OPTIONS...: the service's port in $port, its authority
# as the CA bundle of $work/NAME.data, its hosts in $work/NAME.config.
start_service() {
  local name=$1
  shift
  loopserve_start "$name" "$loopserve" live --cert-out "$work/$name.pem" --log "$work/$name.log" --seconds 60 "$@"
  mkdir -p "$work/$name.data/data/root/ssl"
  cp "$work/$name.pem" "$work/$name.data/data/root/ssl/cacert.pem"
  local socket_port=$port
  [ -s "$work/$name.wsport" ] && socket_port=$(cat "$work/$name.wsport")
  printf 'dravel {\nserver_env: dev\nkuv_web_host: 127.0.0.1:%s\nkuv_api_host: 127.0.0.1:%s\nkuv_ws_host: 127.0.0.1:%s\n}\n' \
    "$port" "$port" "$socket_port" >"$work/$name.config"
}

start_service good
expect "sign-in, save and load" "result 0 kuid 1001 uuid u-1001
result 0
result 0" "$("$dvtool" kuv --config "$work/good.config" --data "$work/good.data" login m@x pw save abc \
  load "$work/out" 2>"$work/good.err")"
expect "loaded text" "abc" "$(cat "$work/out")"
grep -Eq '^POST /contents/file_manage/upload/ 200 Bearer \{"file_contents":"abc","file_custom_date":"[0-9]+"\}$' \
  "$work/good.log" || fail "no Bearer upload of the text in the server log"
if grep -q -e AT-1001 -e RT-1001 "$work/good.err"; then fail "a token reached dvtool's log"; fi

# Two friends: u-2001's picture is served, u-2002's answers 404 and becomes
# the built-in placeholder.
printf 'picture of u-2001' >"$work/friend.img"
placeholder=$(sed -n 's/.*kPlaceholderPicture\[\([0-9]*\)\].*/\1/p' \
  "$(dirname "$0")/../../../src/fw/kuv/KuvPlaceholderPicture.cpp")
start_service friends --friends 2 --picture "$work/friend.img"
expect "friends and their pictures" "result 0 kuid 1001 uuid u-1001
code 0 users 2
texture u-2001 17
texture u-2002 $placeholder" "$("$dvtool" kuv --config "$work/friends.config" --data "$work/friends.data" \
  login m@x pw friends 0 10 2>"$work/friends.err")"

start_service spoiled --bad-state
expect "spoiled state" "result -15000" "$("$dvtool" kuv --config "$work/spoiled.config" --data "$work/spoiled.data" \
  login m@x pw 2>"$work/spoiled.err" || true)"

# The spoiled service's port, now closed.
kill -TERM "${loopserve_pids[-1]}"
wait "${loopserve_pids[-1]}" 2>/dev/null || true
before=$(find "$work/spoiled.data" | sort)
answer=$("$dvtool" kuv --config "$work/spoiled.config" --data "$work/spoiled.data" login m@x pw \
  2>"$work/closed.err" || true)
[[ "$answer" =~ ^result\ -[0-9]+$ ]] || fail "unreachable service: expected a negative result, got '$answer'"
expect "nothing written in the data directory" "$before" "$(find "$work/spoiled.data" | sort)"

cat >"$work/push.txt" <<'EOF'
{"jsonrpc":"2.0","method":"ON_CREATE_ROOM","params":{"serverenvex":"dev","roomId":"r1","ownerUser":{"uuid":"u-7","kuid":"7"}}}
{"jsonrpc":"2.0","method":"ON_ENTER_USER","params":{"roomId":"r1","enterUser":{"kuid":"1001","uuid":"u-1001"},"isEstablishMatching":true}}
EOF
start_service socket --ws-port-file "$work/socket.wsport" --env dev --push "$work/push.txt"
expect "room request over the socket" "callback 1
rooms 1" "$("$dvtool" kuv --config "$work/socket.config" --data "$work/socket.data" --kuid 1001 socket TOK \
  create-room 2 2>"$work/socket.err")"
expect "socket log" "token TOK
method CREATE_ROOM
method GET_ALL_ROOM_LIST" "$(grep -E '^(token|method) ' "$work/socket.log" | grep -v '^method HELLO$')"
expect "pushed notifications" "event KUV_EVENT_ROOM_INFO_UPDATED
event KUV_EVENT_ROOM_UPDATED
event KUV_EVENT_ROOM_STANDBY" "$("$dvtool" kuv --config "$work/socket.config" --data "$work/socket.data" --kuid 1001 \
  socket TOK events 3 2>"$work/events.err")"
if grep -q 'TOK' "$work/socket.err" "$work/events.err"; then fail "the socket token reached dvtool's log"; fi

rm "$work/socket.data/data/root/ssl/cacert.pem"
: >"$work/socket.log"
answer=$("$dvtool" kuv --config "$work/socket.config" --data "$work/socket.data" --kuid 1001 socket TOK create-room 2 \
  2>"$work/untrusted.err" || true)
[[ "$answer" =~ ^connect\ -[0-9]+$ ]] || fail "untrusted server: expected 'connect' and a negative code, got '$answer'"
if grep -q '^method ' "$work/socket.log"; then fail "a request reached the untrusted server"; fi

if [ "$failures" -ne 0 ]; then
  cat "$work"/*.err >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "live-service commands: all checks passed"
