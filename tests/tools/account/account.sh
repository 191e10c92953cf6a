#!/usr/bin/env bash
# Usage: account.sh DVTOOL LOOPSERVE
# The form login posts the typed texts, the page's form token, its session
# cookie and its CSRF token, and prints the answer's login token; a page
# without the form token ends in -15200. The store account's link: without
# keys it is linked and listed again (6, 76, 74, 70, 76), a listed key needs
# no more (6, 76), and a key of another account moves the session to that
# account (6, 76, 74, 74), whose record is the key's. An unreachable server
# ends the run with the fetch's error.
set -euo pipefail
dvtool=$1
loopserve=$2
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../loopserve.sh"

# login NAME [loopserve switches]: a login against a fresh maker-ID site.
login() {
  local name=$1
  shift
  loopserve_start "$name" "$loopserve" https --maker-id --cert-out "$work/$name.pem" --log "$work/$name.log" \
    --seconds 120 "$@"
  mkdir -p "$work/$name/data/root/ssl"
  cp "$work/$name.pem" "$work/$name/data/root/ssl/cacert.pem"
  "$dvtool" makerid login --data "$work/$name" --host "127.0.0.1:$port" --email a@b.c --password 'p&w=1' \
    >"$work/$name.out" 2>"$work/$name.stderr" || true
}
# Servers start in this shell, never inside $(...), which would wait for them.
out() { cat "$work/$1.out"; }
login form
expect "form login" "result 0 token TOK123" "$(out form)"
grep -qxF 'password=p&w=1' "$work/form.log" || fail "the server did not get the password intact"
grep -qxF 'cookie tolvan_session=S1' "$work/form.log" || fail "the server did not get the session cookie"
grep -qxF 'csrf C1' "$work/form.log" || fail "the server did not get the CSRF token"
! grep -qF 'p&w=1' "$work/form.stderr" || fail "dvtool logged the password"
! grep -qF 'tolvan_session=S1' "$work/form.stderr" || fail "dvtool logged the session cookie"
login noform --no-form-token
expect "login page without form token" "result -15200" "$(out noform)"

# link NAME [loopserve switches]: a link in a fresh data folder against a
# fresh server-client server; its request log lands in $work/NAME.log.
link() {
  local name=$1
  shift
  loopserve_start "$name" "$loopserve" serverclient --log "$work/$name.log" --seconds 120 "$@"
  "$dvtool" account link --data "$work/$name" --server "127.0.0.1:$port" --env dev --player 42 \
    >"$work/$name.out" 2>"$work/$name.stderr" || true
}
requests() { tr '\n' ' ' <"$work/$1.log" | sed 's/ $//'; }
account() { echo "$work/$1/data/system/account.127.0.0.1_$(printf %05d "$(cat "$work/$1.port")").dat"; }
link nokeys
expect "link without keys" "result 0" "$(out nokeys)"
expect "requests without keys" "6 76 74 70 76" "$(requests nokeys)"
link listed --keys st_dev_42
expect "link of a listed key" "result 0" "$(out listed)"
expect "requests of a listed key" "6 76" "$(requests listed)"
link other --owned-by-other st_dev_42
expect "link of another account's key" "result 1" "$(out other)"
expect "requests of another account's key" "6 76 74 74" "$(requests other)"
expect "moved account file size" 168 "$(stat -c %s "$(account other)" 2>/dev/null)"
# The key's account is the same from every server; an issued one never is.
link other2 --owned-by-other st_dev_42
cmp -s "$(account other)" "$(account other2)" || fail "the moved account is not the key's account"
! cmp -s "$(account other)" "$(account listed)" || fail "the session kept its issued account"

# Nothing listens: the account fetch times out (waits scaled down) and the
# run ends in its error dialog with that code, no account stored.
"$dvtool" account link --data "$work/gone" --server 127.0.0.1:1 --player 42 --wait-scale 0.01 \
  >"$work/gone.out" 2>"$work/gone.stderr" || true
expect "unreachable server" "result -3" "$(out gone)"
expect "accounts stored for an unreachable server" "" "$(find "$work/gone" -name 'account.*')"

if [ "$failures" -ne 0 ]; then
  cat "$work"/*.stderr >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "account commands: all checks passed"
