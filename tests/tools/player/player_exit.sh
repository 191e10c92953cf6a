#!/usr/bin/env bash
# Usage: player_exit.sh MIREL WM_CLOSE
# The real player with its sample game, copied out of the build tree, ended
# the ways a desktop session ends a program:
# 1. SIGTERM: the request is logged, the timed shutdown runs to its end, the
#    run exits 0 and the window geometry .win.bin, saved once the window was
#    shown, is left whole.
# 2. The window manager's close (a WM_DELETE_WINDOW message): the same.
# 3. A second exit signal before the first is dealt with: the process ends at
#    once with a non-zero status. Both signals are made pending while the
#    player is stopped, so the second one surely comes second; SIGHUP, as a
#    background job starts with SIGINT ignored.
set -euo pipefail
mirel=$1
wm_close=$2
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null
# Leak checking is off for these player runs: one check of a clean exit
# (Player.CleanExitReportsNoLeak) covers it, without a leak scan at every
# exit of the longer runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

bin=$(dirname "$mirel")
pid=

start() { # start NAME: the player copied into $work/NAME, started; sets $pid
  local dir=$work/$1
  mkdir "$dir"
  cp "$mirel" "$bin/inf.dat" "$bin/dep.dat" "$bin/ver.dat" "$bin/dravel.config" "$dir/"
  cp -r "$bin/data" "$dir/"
  (cd "$work" && exec "$dir/mirel" >/dev/null 2>"$dir.log") &
  pid=$!
}

ready() { # ready NAME: the window id once the window is shown and its geometry saved
  local window
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    if [ -n "$window" ] && [ -f "$work/$1/.win.bin" ]; then
      echo "$window"
      return
    fi
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

finish() { # finish SECONDS: sets $status to the exit status, or "hung" after a kill
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" || true
    status=hung
    return
  fi
  status=0
  wait "$pid" || status=$?
}

expect_clean_end() { # expect_clean_end NAME STATUS
  local dir=$work/$1
  expect "$1: exit status" 0 "$2"
  if [ ! -f "$dir/.win.bin" ]; then
    fail "$1: no .win.bin written"
  elif [ "$(wc -l <"$dir/.win.bin")" -ne 10 ]; then
    fail "$1: .win.bin has $(wc -l <"$dir/.win.bin") lines, not 10"
  fi
  grep -q "crash!!" "$dir.log" && fail "$1: the player crashed: $(tail -5 "$dir.log")"
  return 0
}

# --- 1. SIGTERM --------------------------------------------------------------
start term
[ -n "$(ready term)" ] || fail "term: no window shown: $(tail -5 "$work/term.log")"
kill -TERM "$pid" 2>/dev/null || true
finish 60
expect_clean_end term "$status"
grep -qF "exit requested by SIGTERM" "$work/term.log" || fail "term: no 'exit requested by SIGTERM' line"
steps=$(sed -n 's/^<[0-9]*> <MainFrame::onTerminate> step \([0-9]*\) done$/\1/p' "$work/term.log" | paste -sd' ')
expect "term: shutdown steps logged" "0 1 2 3 5 7 8 9 10 11 12 13" "$steps"

# --- 2. the window manager's close -----------------------------------------
start close
window=$(ready close)
if [ -z "$window" ]; then
  fail "close: no window shown: $(tail -5 "$work/close.log")"
else
  "$wm_close" "$window" || fail "close: wm_close exited $?"
fi
finish 60
expect_clean_end close "$status"

# --- 3. a second signal -------------------------------------------------------
start twice
[ -n "$(ready twice)" ] || fail "twice: no window shown: $(tail -5 "$work/twice.log")"
# Different signals stay pending side by side; one of the same kind would fold.
kill -STOP "$pid"
kill -TERM "$pid"
kill -HUP "$pid"
kill -CONT "$pid"
# "At once" is told by the status (no clean shutdown's 0), not by a time: a
# loaded machine may take seconds to end even an instrumented process that
# leaves at once.
finish 60
case $status in
  0 | hung) fail "twice: the second signal did not end the player at once ($status)" ;;
esac

[ "$failures" = 0 ] && echo "player exit: 3 passed, 0 failed"
exit "$failures"
