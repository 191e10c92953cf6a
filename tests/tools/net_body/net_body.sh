#!/usr/bin/env bash
# Usage: net_body.sh DVTOOL
# dvtool net http type prints the Content-Type a body encoding leaves;
# dvtool net http encode --kind 10 prints the salt followed by what
# `openssl enc -aes-256-ctr` makes of the body with key SHA-256(pass | salt)
# and IV the front of SHA-256(key | pass | salt); --kind 13 the base64 text
# of that payload and its zero byte.
set -euo pipefail
tool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

hex() { od -An -v -tx1 | tr -d ' \n'; }
unhex() { sed 's/../\\x&/g' | xargs -0 printf '%b'; }

expect "type 1" "application/json+zip; charset=UTF-8" "$("$tool" net http type 1 "application/json; charset=UTF-8")"
expect "type 11" "application/vnd.tolvan.enc+zip" "$("$tool" net http type 11 "")"
expect "type 6" "text/html+zip; charset=UTF-8" "$("$tool" net http type 6 "text/html; charset=UTF-8")"
expect "type 7" "application/Gz" "$("$tool" net http type 7 "application/Gz")"

salt=0102030405060708090a0b0c0d0e0f10
printf 'pass' >"$work/pass"
printf '%s' "$salt" | unhex >"$work/salt"
key=$(cat "$work/pass" "$work/salt" | openssl dgst -sha256 -binary | hex)
iv=$( (printf '%s' "$key" | unhex; cat "$work/pass" "$work/salt") | openssl dgst -sha256 -binary | hex | cut -c1-32)
cipher=$(printf 'abc' | openssl enc -aes-256-ctr -K "$key" -iv "$iv" | hex)
payload="$salt$cipher"

expect "kind 10" "type application/vnd.tolvan.enc
body $payload" "$("$tool" net http encode --kind 10 --key pass --salt "$salt" --hex 616263)"
text=$(printf '%s' "$payload" | unhex | openssl base64 -A | hex)
expect "kind 13" "type application/vnd.tolvan.enc
transfer-encoding base64
body ${text}00" "$("$tool" net http encode --kind 13 --key pass --salt "$salt" --hex 616263)"
expect "kind 13 length" 58 "$("$tool" net http encode --kind 13 --key pass --salt "$salt" --hex 616263 |
  sed -n 's/^body //p' | tr -d '\n' | wc -c)"
[ "$failures" -eq 0 ]
