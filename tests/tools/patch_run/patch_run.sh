#!/usr/bin/env bash
# Usage: patch_run.sh DVTOOL MKPATCH LOOPSERVE LAYOUT_DIR
# A fresh installation runs the whole patch (outcomes 0, 1, 2 and 3); the
# second run finds the applied list's digest equal to the served one and
# goes from the digest step straight to the end (outcomes 2 and 4). A digest
# of 31 characters gives a retry dialog with -11307 again and again, and a
# server that does not answer one with its transfer code; both leave the
# data path as it was.
set -euo pipefail
dvtool=$1
mkpatch=$2
loopserve=$3
layout=$4
. "$(dirname "$0")/../check.sh"
hs=$("$mkpatch" --layout "$layout/layout.txt" --out "$work/S" --app a.b.c --env rel --platform win)
hs=${hs#hs }

. "$(dirname "$0")/../loopserve.sh"
loopserve_start server "$loopserve" https --root "$work/S" --cert-out "$work/server.pem" --seconds 120
E="$work/W/inst/data"
mkdir -p "$E/root/ssl"
cp "$work/server.pem" "$E/root/ssl/cacert.pem"
run() {  # run LOG HS [switches]
  local log=$1 digest=$2
  shift 2
  "$dvtool" patch run --data "$work/W/inst" --patch-url "https://127.0.0.1:$port/patch/app" --app a.b.c \
    --env rel --platform win --hs "$digest" --pause-scale 0 "$@" 2>"$log"
}
codes() { grep -E '^code ' | tr '\n' '|'; }
steps() { sed -n 's/.*PatchDownloader::update step = \([0-9]*\)$/\1/p' "$1" | tr '\n' ' '; }

out=$(run "$work/first.log" "$hs") && status=0 || status=$?
expect "first run exits" 0 "$status"
expect "first run's outcomes" "code 0|code 1|code 2|code 3|" "$(echo "$out" | codes)"
cmp -s "$E/root/data/one.txt" "$layout/files/one.txt" || fail "one.txt differs from its source"
cmp -s "$E/root/two.txt" "$layout/files/two.txt" || fail "two.txt differs from its source"

out=$(run "$work/second.log" "$hs") && status=0 || status=$?
expect "second run exits" 0 "$status"
expect "second run's outcomes" "code 2|code 4|" "$(echo "$out" | codes)"
case " $(steps "$work/second.log")" in
  *" 2 24 "*) ;;
  *) fail "second run's steps: $(steps "$work/second.log")" ;;
esac

# A fresh installation again, with a digest one character short.
B="$work/B/inst/data"
mkdir -p "$B/root/ssl"
cp "$work/server.pem" "$B/root/ssl/cacert.pem"
before=$(cd "$B" && find . | sort)
out=$("$dvtool" patch run --data "$work/B/inst" --patch-url "https://127.0.0.1:$port/patch/app" --app a.b.c \
  --env rel --platform win --hs "${hs:0:31}" --max-frames 300 2>"$work/short.log") && status=0 || status=$?
expect "short digest exits" 2 "$status"
retries=$(echo "$out" | grep -c '^retry ' || true)
[ "$retries" -ge 2 ] || fail "short digest: $retries retry dialogs"
expect "short digest's retry codes" "retry -11307" "$(echo "$out" | grep '^retry ' | sort -u)"
expect "files made for a short digest" "$before" "$(cd "$B" && find . | sort)"

# No server listens: the list's transfer fails, its code comes in a retry
# dialog, and nothing is written.
out=$("$dvtool" patch run --data "$work/B/inst" --patch-url "https://127.0.0.1:1/patch/app" --app a.b.c \
  --env rel --platform win --hs "$hs" --max-frames 100 2>"$work/unreachable.log") && status=0 || status=$?
expect "unreachable server exits" 2 "$status"
codes=$(echo "$out" | grep '^retry ' | sort -u)
case $codes in
  "retry -"[0-9]*) [ "$codes" != "retry -11307" ] || fail "unreachable server's retry codes: $codes" ;;
  *) fail "unreachable server's retry codes: $codes" ;;
esac
expect "files made for an unreachable server" "$before" "$(cd "$B" && find . | sort)"

if [ "$failures" -ne 0 ]; then
  cat "$work"/*.log >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "patch run: all checks passed"
