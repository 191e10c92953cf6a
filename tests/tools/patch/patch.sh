#!/usr/bin/env bash
# Usage: patch.sh DVTOOL
# The patch information and query key in two time zones, the patch directory
# it makes, and the patch URLs of a discovery file: https only.
set -euo pipefail
tool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

# Field N (from 1) of a query key.
field() { # KEY N
  awk -F'::' -v n="$2" '{ print $n }' <<<"$1"
}

out=$(cd "$work" && TZ=Asia/Tokyo "$tool" patchinfo --app-id a.b.c --language 12 2>/dev/null)
expect "patchinfo name" "patchinfo c_rel_win_patchinfo" "$(sed -n 1p <<<"$out")"
key=$(sed -n 2p <<<"$out")
[[ $key == "querykey "* ]] || fail "querykey line: got '$key'"
key=${key#querykey }
[[ $key == *"::" ]] || fail "query key ends with '::': got '$key'"
for pair in 1:c 2:rel 3:win 4:999999999 6: 7:32400 10:jp; do
  expect "query key field ${pair%%:*}" "${pair#*:}" "$(field "$key" "${pair%%:*}")"
done
expect "query key field count" 11 "$(awk -F'::' '{ print NF - 1 }' <<<"$key")"

# Five hours behind UTC, a language with a code, an identifier without a dot
# and a server environment of its own.
out=$(cd "$work" && TZ=EST5 "$tool" patchinfo --app-id single --language 9 --server-env dev 2>/dev/null)
expect "name without a dot" "patchinfo single_dev_win_patchinfo" "$(sed -n 1p <<<"$out")"
key=$(sed -n 2p <<<"$out")
key=${key#querykey }
expect "west of UTC" "-18000" "$(field "$key" 7)"
expect "language code" "ck" "$(field "$key" 6)"
expect "server environment" "dev" "$(field "$key" 2)"

# The patch directory is made with its parents, for the owner only.
"$tool" patchinfo --app-id a.b.c --patch-dir "$work/data/.patch/" >/dev/null 2>&1
expect "patch directory mode" 700 "$(stat -c %a "$work/data/.patch" 2>/dev/null || echo missing)"

printf 'pt {\n pr: https\n ht: h\n po: 443\n}' >"$work/https.conf"
out=$(cd "$work" && "$tool" patchurls --app-id a.b.c --project P --discovery "$work/https.conf" 2>/dev/null)
expect "https urls" "$(cat <<'OUT'
patch url <https://h:443/patch/app>
*** obb url <https://h:443/patch/app/c/rel/win/obbfiles/main.0.P.packed>
*** obb dev url <https://h:443/patch/app/c/rel/win/obbfiles/main.dev.P.packed>
OUT
)" "$out"

printf 'pt {\n pr: http\n ht: h\n po: 443\n}' >"$work/http.conf"
set +e
out=$(cd "$work" && "$tool" patchurls --app-id a.b.c --project P --discovery "$work/http.conf" 2>"$work/err")
status=$?
set -e
expect "http: exit status" 1 "$status"
expect "http: no patch url" "" "$out"
grep -qF "patch server scheme <http> refused" "$work/err" || fail "http: refusal not logged: '$(cat "$work/err")'"

for args in "" "--language 1" "--app-id" "--app-id a --bogus x" "--app-id a --language x"; do
  set +e
  # shellcheck disable=SC2086
  (cd "$work" && "$tool" patchinfo $args >/dev/null 2>&1)
  status=$?
  set -e
  expect "usage '$args'" 2 "$status"
done

[ "$failures" -eq 0 ] && echo "patch: all checks passed"
exit "$failures"
