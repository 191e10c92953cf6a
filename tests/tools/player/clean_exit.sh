#!/usr/bin/env bash
# Usage: clean_exit.sh MIREL FL_LIFECYCLE
# The real player with its sample game, copied out of the build tree, brought
# to the title and ended by SIGTERM: it exits 0, its allocator's exit report
# finds no block of the program's left, and the leak check at exit (left on:
# the GL driver's modules stay loaded to the end) finds nothing either. Its
# log file (data/run.log at the debug level) holds each line of FL_LIFECYCLE,
# the Flash-style runtime's life in the application, once and in that order.
set -euo pipefail
mirel=$1
lifecycle=$2
: "${DISPLAY:?the player checks need an X display}"
. "$(dirname "$0")/../check.sh"
export ALSOFT_DRIVERS=null

bin=$(dirname "$mirel")
dir=$work/player
log=$work/player.log
mkdir "$dir"
cp "$mirel" "$bin/inf.dat" "$bin/dep.dat" "$bin/ver.dat" "$bin/dravel.config" "$dir/"
cp -r "$bin/data" "$dir/"
sed -i 's/^dravel {$/dravel {\n    log_filename: run.log\n    log_level_threshold: debug/' "$dir/data/dravel.config"
(cd "$work" && exec "$dir/mirel" >/dev/null 2>"$log") &
pid=$!

title_line='Execute Service::changeView("title")'
# The runtime is made in the application's first size change, about when the
# title shows.
runtime_line='Initialized fl_sound_manager'
for _ in $(seq 600); do
  grep -qF "$title_line" "$log" && grep -qF "$runtime_line" "$log" && break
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

runtime_lines=$(grep -xF -f "$lifecycle" "$dir/data/run.log" || true)
expect "runtime lines in the log file" "$(cat "$lifecycle")" "$runtime_lines"

[ "$failures" = 0 ] && echo "player clean exit: 1 passed, 0 failed"
exit "$failures"
