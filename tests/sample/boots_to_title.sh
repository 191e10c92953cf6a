#!/usr/bin/env bash
# Usage: boots_to_title.sh MIREL WM_CLOSE
# The player with the sample the build placed beside it, copied out of the
# build tree and started as scripts/run starts it (a fresh data folder, no
# options): it changes to the title view within 15 s, and it exits 0 both on
# SIGTERM and on the window manager's close.
set -euo pipefail
mirel=$1
wm_close=$2
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../tools/check.sh"
export ALSOFT_DRIVERS=null
# Leak checking is off for these player runs: one check of a clean exit
# (Player.CleanExitReportsNoLeak) covers it, without a leak scan at every
# exit of the longer runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

bin=$(dirname "$mirel")
title_line='Execute Service::changeView("title")'
pid=

start() { # start NAME: the player copied into $work/NAME, started; sets $pid
  local dir=$work/$1
  mkdir "$dir"
  cp "$mirel" "$bin/inf.dat" "$bin/dep.dat" "$bin/ver.dat" "$bin/dravel.config" "$dir/"
  cp -r "$bin/data" "$dir/"
  (cd "$work" && exec "$dir/mirel" >/dev/null 2>"$dir.log") &
  pid=$!
}

at_title() { # at_title NAME: true once the log holds the title's view change, within 15 s
  for _ in $(seq 150); do
    grep -qF "$title_line" "$work/$1.log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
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

check_end() { # check_end NAME
  expect "$1: exit status" 0 "$status"
  grep -q "crash!!" "$work/$1.log" && fail "$1: the player crashed: $(tail -5 "$work/$1.log")"
  return 0
}

# --- SIGTERM at the title ------------------------------------------------------
start term
at_title term || fail "term: no title within 15 s: $(tail -5 "$work/term.log")"
kill -TERM "$pid" 2>/dev/null || true
finish 60
check_end term

# --- the window manager's close at the title -----------------------------------
start close
if at_title close; then
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
  if [ -n "$window" ]; then
    "$wm_close" "$window" || fail "close: wm_close exited $?"
  else
    fail "close: no window shown"
  fi
else
  fail "close: no title within 15 s: $(tail -5 "$work/close.log")"
fi
finish 60
check_end close

[ "$failures" = 0 ] && echo "boots to title: 2 passed, 0 failed"
exit "$failures"
