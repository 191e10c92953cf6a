#!/usr/bin/env bash
# Usage: r2vel_commands.sh MIREL DBT_PROBE
# The real player with its sample game, its data/dravel.config naming a
# development environment in debug mode, driven on its direct port by
# `dbt_probe direct` as the desktop tool drives it:
# 1. STDREQ_SendCfg of a 3000-byte file (a long message) replaces
#    data/dravel.config; STDREQ_GetCfg sends it back as "STDCMD_GetCfg";
#    STDREQ_DelCfg twice says "ok", then "already";
# 2. F7 is acknowledged empty and logged as a key action; STDREQ_Shutdown
#    says "ok" and the player ends within 10 s after its shutdown steps.
set -euo pipefail
. "$(dirname "$0")/../player_copy.sh"
probe=$2
config=$dir/data/dravel.config
sed -i -e 's/^    debug_mode: false$/    debug_mode: true/' \
  -e 's/^dravel {$/dravel {\n    server_env: dev\n    log_filename: run.log\n    log_level_threshold: debug/' "$config"
grep -qx "    debug_mode: true" "$config" || fail "the sample's settings no longer read 'debug_mode: false'"

# The same settings, padded with a comment to 3000 bytes: three parts.
cp "$config" "$work/new.config"
printf '# padding %s\n' "$(head -c 3000 /dev/zero | tr '\0' 'x')" >>"$work/new.config"
truncate -s 2999 "$work/new.config"
printf '\n' >>"$work/new.config"

(cd "$work" && exec "$dir/mirel" >/dev/null 2>"$work/player.log") &
pid=$!
trap 'kill -KILL $pid 2>/dev/null || true; rm -rf "$work"' EXIT

run_log=
port=
for _ in $(seq 600); do
  run_log=$(find "$dir" -name run.log | head -1)
  if [ -n "$run_log" ]; then
    port=$(sed -n 's/.*\[r2vel\](direct) socket ok port=\([0-9]*\).*/\1/p' "$run_log" | head -1)
    [ -n "$port" ] && break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { fail "the player logged no direct port: $(tail -3 "$work/player.log")"; exit "$failures"; }

direct() { "$probe" direct --port "$port" "$@" || true; }

# --- 1. the configuration transfer ---------------------------------------------
expect "SendCfg" "reply ok" "$(direct STDREQ_SendCfg "@$work/new.config")"
cmp -s "$config" "$work/new.config" || fail "data/dravel.config differs from new.config"
expect "GetCfg" "reply ok
STDCMD_GetCfg 3000 bytes" "$(direct --save "$work/got.config" STDREQ_GetCfg)"
cmp -s "$work/got.config" "$work/new.config" || fail "got.config differs from new.config"

# --- 2. a remote key, while debug mode is on ------------------------------------
expect "F7" "reply (empty)" "$(direct F7)"

expect "first DelCfg" "reply ok" "$(direct STDREQ_DelCfg)"
[ ! -e "$config" ] || fail "data/dravel.config is still there"
expect "second DelCfg" "reply already" "$(direct STDREQ_DelCfg)"
# Back to the debug settings, so that the shutdown steps are logged.
expect "SendCfg again" "reply ok" "$(direct STDREQ_SendCfg "@$work/new.config")"

expect "Shutdown" "reply ok" "$(direct STDREQ_Shutdown)"
ended=no
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
expect "the player ended within 10 s" yes "$ended"
[ "$ended" = yes ] || kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

for line in "dravel.config received from DBT success (path=" "dravel.config get from DBT complete (ok)" \
  "KeyAction[F7:] from DBT" "dravel.config deleted from DBT success (path=" \
  "dravel.config deleted from DBT already (path=" "<MainFrame::onTerminate> step"; do
  grep -qF "$line" "$run_log" || fail "run.log lacks '$line'"
done

[ "$failures" = 0 ] && echo "r2vel commands: all checks passed"
exit "$failures"
