#!/usr/bin/env bash
# Usage: clean_exit.sh MIREL
# The real player with its sample game, copied out of the build tree, brought
# to the title and ended by SIGTERM: it exits 0, its allocator's exit report
# finds no block of the program's left, and the leak check at exit (left on:
# the GL driver's modules stay loaded to the end) finds nothing either.
set -euo pipefail
mirel=$1
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null

bin=$(dirname "$mirel")
dir=$work/player
log=$work/player.log
mkdir "$dir"
cp "$mirel" "$bin/inf.dat" "$bin/dep.dat" "$bin/ver.dat" "$bin/dravel.config" "$dir/"
cp -r "$bin/data" "$dir/"
(cd "$work" && exec "$dir/mirel" >/dev/null 2>"$log") &
pid=$!

title_line='Execute Service::changeView("title")'
for _ in $(seq 600); do
  grep -qF "$title_line" "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -qF "$title_line" "$log" || fail "the title never showed: $(tail -5 "$log")"
kill -TERM "$pid" 2>/dev/null || true
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  fail "the player did not end within 60 s of SIGTERM"
fi
status=0
wait "$pid" || status=$?

expect "exit status" 0 "$status"
report=$(grep -F "<OlMemoryProvider> peak:" "$log" || true)
case "$report" in
  *"/ leak: 0 blocks (0 bytes)") ;;
  *) fail "the exit report is not clean: '$report'" ;;
esac
grep -qF "LeakSanitizer" "$log" && fail "the leak check found leaks: $(grep -A8 -m1 'Direct leak\|Indirect leak' "$log")"

[ "$failures" = 0 ] && echo "player clean exit: 1 passed, 0 failed"
exit "$failures"
