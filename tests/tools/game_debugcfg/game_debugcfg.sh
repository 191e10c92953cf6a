#!/usr/bin/env bash
# Usage: game_debugcfg.sh PYTHON MKGAMEDATA BIN MKINF BOOT_PROBE DVTOOL FIXTURES
# BIN holds mkguiroot, mkepk and mkfileinfo.
# 1. The player on the data folder of case rootframe for 2 frames with
#    start-up keys set: the start-up log names the keys present (with the
#    folder's own "aspect_fix"), in the log list's order, and the run ends
#    cleanly.
# 2. dvtool game debugcfg with the same keys prints the frame's time scale,
#    launch jump and divisor; a divide of 8 keeps the divisor 1 with its
#    warning; a malformed key is a usage error.
set -euo pipefail
python=$1
mkgamedata=$2
bin=$3
mkinf=$4
probe=$5
dvtool=$6
fixtures=$7
. "$(dirname "$0")/../game_case.sh"
# As for the boot checks: Mesa's debug-context state is unloaded before the
# leak report, so leak checking is off for the player run.
player_runs

keys=(debug_speed_rate=0.5 debug_launch_jump=true launch_jump_route=2 launch_jump_day=3 resolution_divide=1)

# --- 1. the player ----------------------------------------------------------------
data=$work/rootframe
game_case "$fixtures/game/rootframe" "$data" >/dev/null
exe=$work/exe
mkdir -p "$exe"
cp "$probe" "$exe/player"
cp "$fixtures/rootframe/dep.dat" "$fixtures/rootframe/ver.dat" "$exe/"
"$mkinf" dev "$exe/inf.dat"

settings=()
for key in "${keys[@]}"; do settings+=(--set "$key"); done
status=0
timeout 120 "$exe/player" --data "$data" --frames 2 --log-level info "${settings[@]}" >/dev/null 2>"$work/run.log" ||
  status=$?
expect "player exit code" 0 "$status"
logged="debug_launch_jump: true|launch_jump_route: 2|launch_jump_day: 3|aspect_fix: 16x9|debug_speed_rate: 0.500000"
expect "start-up log" "$logged" "$(sed -n 's/.*\]print loaded debug config //p' "$work/run.log" | paste -sd'|')"

# --- 2. dvtool --------------------------------------------------------------------
expect "debugcfg" "rate=0.5 launch=2,3,-1,-1 divisor=2" "$("$dvtool" game debugcfg "${keys[@]}" 2>/dev/null)"
out=$("$dvtool" game debugcfg debug_launch_jump=true launch_jump_route=2 resolution_divide=8 2>"$work/err.log")
expect "debugcfg without day or index, divide 8" "rate=1 launch=-1,-1,-1,-1 divisor=1" "$out"
grep -qF "resolution_divide 8 ignored" "$work/err.log" || fail "no warning for resolution_divide 8"
status=0
"$dvtool" game debugcfg "bad key=1" >/dev/null 2>&1 || status=$?
expect "malformed key" 2 "$status"

[ "$failures" = 0 ] && echo "game_debugcfg: all checks passed"
exit "$failures"
