#!/bin/sh
# Loading a font with the GUI's font creator from the command line: one
# "done" line per worker in any order and "all done" last; a file FreeType
# refuses gives one warning per worker and a failed load.
# usage: font.sh DVTOOL FIXTURE_FONTS
set -u
dvtool=$(realpath "$1")
fonts=$2
. "$(dirname "$0")/../check.sh"

log="$work/log"
"$dvtool" font load --workers 3 --label main /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 2>"$log"
expect "good font exit" 0 "$?"
for worker in 0 1 2; do
  expect "worker $worker done" 1 "$(grep -cxF "[tvngui] create font $worker/3 [main] done" "$log")"
done
expect "all done last" "[tvngui] create font all done" "$(grep -F '[tvngui] create font' "$log" | tail -n 1)"

"$dvtool" font load --workers 3 --label main "$fonts/not_a_font.ttf" 2>"$log"
expect "bad font exit" 1 "$?"
expect "bad font warnings" 3 "$(grep -cxF "[tvngui] main, can't create font " "$log")"
expect "bad font not done" 0 "$(grep -c 'create font all done' "$log")"

for args in "" "load" "load --workers 9 x.ttf" "load --label 0123456789abcdef x.ttf" "unload x.ttf"; do
  "$dvtool" font $args >/dev/null 2>&1
  expect "font $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
