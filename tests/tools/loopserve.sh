# Sourced after check.sh by the checks that run loopback servers: servers
# started with loopserve_start are stopped at exit, before $work goes.
loopserve_pids=()
loopserve_stop_all() {
  for server in "${loopserve_pids[@]}"; do
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  done
}
trap 'loopserve_stop_all; rm -rf "$work"' EXIT

# loopserve_start NAME LOOPSERVE ARGS...: runs LOOPSERVE ARGS with
# --port-file $work/NAME.port in the background; its port lands in $port.
loopserve_start() {
  local name=$1
  shift
  "$@" --port-file "$work/$name.port" &
  loopserve_pids+=($!)
  for _ in $(seq 1 500); do
    [ -s "$work/$name.port" ] && break
    sleep 0.01
  done
  [ -s "$work/$name.port" ] || { echo "FAIL: loopserve wrote no port" >&2; exit 1; }
  port=$(cat "$work/$name.port")
}
