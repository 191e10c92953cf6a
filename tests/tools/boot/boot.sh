#!/usr/bin/env bash
# Usage: boot.sh MKINF BOOT_PROBE FIXTURES
# 1. A development build with the sub-frames scripted standby, logo, OBB,
#    patch (1), account: run.log names the server environment and the
#    application version, the debug text reaches DEBUG-APPLICATION within 300
#    root frames (5 s of the player's clock) of the window being made, the
#    close request after 60 game frames ends the run with 0 after every
#    shutdown step. Both bounds count frames, so a loaded machine, which only
#    makes the frames slower, does not move them.
# 2. An account login that ends with -5 (a scripted one: the built one always
#    ends with 1): the run still shuts down through every step and exits
#    non-zero, reporting -5.
# The probe runs on the offscreen host: no X display is needed.
set -euo pipefail
mkinf=$1
probe=$2
fixtures=$3
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/probe_data.sh"
make_probe_data "$mkinf" "$probe" "$fixtures"

run() { # run LOG ARGS...: the exit code of the player, killed after 60 s
  local log=$1 status=0
  shift
  timeout 60 "$exe/player" --data "$data" "$@" >/dev/null 2>"$log" || status=$?
  echo "$status"
}

# --- 1. boot to the game, then close the window ------------------------------
status=$(run "$work/boot.log" --script standby=1,logo=1,obb=1,patch=1,account=1 \
  --frames 60 --capture-debug-text "$work/text")
expect "normal run exit code" 0 "$status"
grep -qxF "serverenv: dev" "$data/data/run.log" || fail "run.log has no 'serverenv: dev'"
grep -qxF "appver: dev Ver 1.0.0 ( r42 )" "$data/data/run.log" || fail "run.log has no application version"
first=$(grep -m1 -E '^-?[0-9]+ MAIN<jp> V<[^>]*> DEBUG-APPLICATION$' "$work/text" | cut -d' ' -f1 || true)
if [ -z "$first" ]; then
  fail "no DEBUG-APPLICATION line in the debug text: $(head -3 "$work/text")"
# The scripted boot takes about 95 frames.
elif [ "$first" -lt 0 ] || [ "$first" -gt 300 ]; then
  fail "DEBUG-APPLICATION shown after $first frames (-1: the window was never reported)"
fi
grep -qF "ended with" "$work/boot.log" && fail "the normal run reported a failure"
# Only the last shutdown step ends the run, so the exit above means every
# step ran; none of them, nor a start-up step, may have stopped waiting for
# its component.
gave_up=$(grep -F "gave no answer within" "$work/boot.log" || true)
[ -z "$gave_up" ] || fail "a component wait ran out: $gave_up"
shutdown_steps() { # LOG: the shutdown steps that ended, in order
  sed -n 's/^<[0-9]*> <MainFrame::onTerminate> step \([0-9]*\) done$/\1/p' "$1" | paste -sd' '
}
expect "normal run shutdown steps" "0 1 2 3 5 7 8 9 10 11 12 13" "$(shutdown_steps "$work/boot.log")"

# --- 2. a failing sub-frame ---------------------------------------------------
# The run ends by itself; the time-out of `run` bounds a run that does not.
status=$(run "$work/account.log" --stand-in account --script account=-5)
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "failing account login exit code $status"
grep -qF "<MainFrame::onUpdate> DEBUG-ACCOUNT-LOGIN ended with -5" "$work/account.log" || fail "-5 not reported"
expect "failing account login shutdown steps" "0 1 2 3 5 7 8 9 10 11 12 13" "$(shutdown_steps "$work/account.log")"

[ "$failures" = 0 ] && echo "boot: all checks passed"
exit "$failures"
