#!/usr/bin/env bash
# Usage: r2vel_bridge.sh MIREL DBT_PROBE
# The real player with its sample game, its data/dravel.config naming a
# development environment, the bridge host 127.0.0.1 and the serial ABC,
# against `dbt_probe server --answer-port 60100`:
# 1. the probe sees "flush ABC", "connected ABC" and forwarded log lines;
#    run.log holds the handshake's answer on 60100/60101 and "connected.";
# 2. every UDP socket of the player is on 127.0.0.1, one of them on the
#    first free port of 61000...61900, and `dbt_probe direct` there gets an
#    empty acknowledgement for a command without a handler;
# 3. SIGTERM still ends the run with 0.
set -euo pipefail
. "$(dirname "$0")/../player_copy.sh"
probe=$2
# The bridge's keys join the engine's section of the sample's settings.
sed -i 's/^dravel {$/dravel {\n    server_env: dev\n    r2vel_hostname: 127.0.0.1\n    r2vel_serial: ABC\n    log_filename: run.log\n    log_level_threshold: debug/' \
  "$dir/data/dravel.config"

# The first direct port no other socket holds now.
busy=$(ss -H -uan | awk '{print $4}' | sed 's/.*://')
expected_direct=
for port in 61000 61100 61200 61300 61400 61500 61600 61700 61800 61900; do
  if ! grep -qx "$port" <<<"$busy"; then
    expected_direct=$port
    break
  fi
done

"$probe" server --answer-port 60100 --seconds 30 >"$work/probe.out" 2>&1 &
probe_pid=$!
(cd "$work" && exec "$dir/mirel" >/dev/null 2>"$work/player.log") &
pid=$!
trap 'kill -KILL $pid $probe_pid 2>/dev/null || true; rm -rf "$work"' EXIT

run_log=
for _ in $(seq 600); do
  run_log=$(find "$dir" -name run.log | head -1)
  [ -n "$run_log" ] && grep -qF "[r2vel] connected." "$run_log" && grep -q "^log \[" "$work/probe.out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$run_log" ] || fail "no run.log was written"

# --- 2. the player's sockets -------------------------------------------------
sockets=$(ss -H -uanp | grep -F "pid=$pid," | awk '{print $4}' || true)
[ -n "$sockets" ] || fail "the player has no UDP socket"
while read -r local_address; do
  case "$local_address" in
    127.0.0.1:*) ;;
    *) fail "a UDP socket of the player is not on 127.0.0.1: $local_address" ;;
  esac
done <<<"$sockets"
grep -qxF "127.0.0.1:$expected_direct" <<<"$sockets" ||
  fail "no socket on the first free direct port $expected_direct: $(paste -sd' ' <<<"$sockets")"
expect "direct reply" "reply (empty)" "$("$probe" direct --port "$expected_direct" NOPE || true)"

# --- 3. SIGTERM ----------------------------------------------------------------
kill -TERM "$pid" 2>/dev/null || true
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
status=0
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  status=hung
else
  wait "$pid" || status=$?
fi
kill "$probe_pid" 2>/dev/null || true
expect "exit status" 0 "$status"

# --- 1. handshake, announcement, log lines -------------------------------------
grep -qxF "flush ABC" "$work/probe.out" || fail "the probe saw no 'flush ABC': $(head -3 "$work/probe.out")"
grep -qxF "connected ABC" "$work/probe.out" || fail "the probe saw no 'connected ABC'"
grep -q "^log \[" "$work/probe.out" || fail "the probe received no log line"
if [ -n "$run_log" ]; then
  grep -qF "[r2vel] flush ok addr=127.0.0.1 port=60100 logport=60101" "$run_log" ||
    fail "run.log lacks the handshake's answer: $(grep -F '[r2vel]' "$run_log" | head -5)"
  grep -qF "[r2vel] connected." "$run_log" || fail "run.log lacks '[r2vel] connected.'"
fi

[ "$failures" = 0 ] && echo "r2vel bridge: all checks passed"
exit "$failures"
