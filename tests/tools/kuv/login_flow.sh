#!/usr/bin/env bash
# Usage: login_flow.sh DVTOOL LOOPSERVE
# The login as the player runs it, against loopserve's server-client server
# and live service: the first run signs in through the dialog, links the
# service account (find, link, store the token, register the profile) and
# opens the socket with its room list; the second signs in from the stored
# token without the dialog and finds the linked id among the account keys.
# No token reaches dvtool's log. With the live service gone, and then the
# server-client server too, the run ends in the error dialog and nothing
# under the data directory changes.
set -euo pipefail
dvtool=$1
loopserve=$2
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../loopserve.sh"

loopserve_start sc "$loopserve" serverclient --log "$work/sc.log" --seconds 60
sc_port=$port
data="$work/D"
"$dvtool" serverclient --data "$data" --server "127.0.0.1:$sc_port" version >/dev/null 2>>"$work/sc.err"
: >"$work/sc.log"

cat >"$work/routes.json" <<'EOF'
[{"method":"GET","pathPrefix":"/user/me/profile",
  "body":"{\"kuid\":\"1001\",\"uuid\":\"u-1001\",\"name\":\"Mei\",\"profileImageUrl\":\"https://{{host}}/img/me.png\"}"},
 {"method":"GET","path":"/img/me.png","body":"PNG!"},
 {"method":"GET","path":"/utility/ip/region","body":"{\"country\":\"JP\"}"},
 {"method":"POST","path":"/matching/prepareAuth","body":"{\"token\":\"WS-1001\"}"}]
EOF
loopserve_start live "$loopserve" live --cert-out "$work/live.pem" --log "$work/live.log" --seconds 60 \
  --routes "$work/routes.json" --ws-port-file "$work/live.wsport" --env dev
mkdir -p "$data/data/root/ssl"
cp "$work/live.pem" "$data/data/root/ssl/cacert.pem"
printf 'dravel {\nserver_env: dev\nkuv_web_host: 127.0.0.1:%s\nkuv_api_host: 127.0.0.1:%s\nkuv_ws_host: 127.0.0.1:%s\n}\n' \
  "$port" "$port" "$(cat "$work/live.wsport")" >"$work/F"
flow() { "$dvtool" kuv --config "$work/F" --data "$data" --server "127.0.0.1:$sc_port" login-flow "$@"; }

expect "first run" "dialog login
event KUV_EVENT_SUCCESS" "$(flow --initialize --mail m@x --password pw 2>"$work/first.err")"
expect "server-client requests of the first run" "84 74 70 82 90" "$(tr '\n' ' ' <"$work/sc.log" | sed 's/ $//')"
for line in "POST /oauth/api/authorization 200" "GET /user/me/profile" "GET /utility/ip/region 200" \
  "POST /matching/prepareAuth 200" "method GET_ALL_ROOM_LIST"; do
  grep -q "^$line" "$work/live.log" || fail "no '$line' in the live log"
done

: >"$work/sc.log"
: >"$work/live.log"
expect "second run" "event KUV_EVENT_SUCCESS" "$(flow --mail m@x --password pw 2>"$work/second.err")"
expect "server-client requests of the second run" "84 76" "$(tr '\n' ' ' <"$work/sc.log" | sed 's/ $//')"
grep -q "^POST /oauth/token 200" "$work/live.log" || fail "no token refresh in the live log"
if grep -q "/oauth/api/authorization" "$work/live.log"; then fail "the second run signed in again"; fi
if grep -q -e AT-1001 -e RT-1001 -e WS-1001 "$work/first.err" "$work/second.err"; then
  fail "a token reached dvtool's log"
fi

# The live service gone: the token refresh fails, the login dialog is given
# up, and the run ends without touching the data directory.
kill -TERM "${loopserve_pids[-1]}"
wait "${loopserve_pids[-1]}" 2>/dev/null || true
before=$(find "$data" -type f -exec md5sum {} + | sort)
answer=$(flow --mail m@x --password pw 2>"$work/gone.err" || true)
[[ "$answer" =~ error\ -[0-9]+ ]] || fail "unreachable service: expected an error dialog, got '$answer'"
expect "nothing changed in the data directory" "$before" "$(find "$data" -type f -exec md5sum {} + | sort)"

# The server-client server gone as well: loading the stored token fails
# after its tries, and again nothing changes.
kill -TERM "${loopserve_pids[0]}"
wait "${loopserve_pids[0]}" 2>/dev/null || true
answer=$(flow --wait-scale 0.01 --mail m@x --password pw 2>"$work/sc-gone.err" || true)
[[ "$answer" =~ error\ -[0-9]+ ]] || fail "unreachable server-client server: expected an error dialog, got '$answer'"
expect "still nothing changed in the data directory" "$before" "$(find "$data" -type f -exec md5sum {} + | sort)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "login flow: all checks passed"
