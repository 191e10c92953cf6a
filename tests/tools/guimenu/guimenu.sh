#!/bin/sh
# A menu's behaviour events from the command line: an immediate open, an
# open that has not finished when the updates end, no unload, a menu that is
# not in the root, and wrong command lines.
# usage: guimenu.sh DVTOOL MKGUIROOT SOURCE
set -u
dvtool=$1
mkguiroot=$2
source=$3
. "$(dirname "$0")/../check.sh"

"$mkguiroot" "$source" "$work/gui" 2>"$work/err" || fail "mkguiroot exited $?: $(cat "$work/err")"

out=$("$dvtool" guimenu --root "$work/gui" --open sample --time 0 --updates 3 --unload) || fail "immediate open exited $?"
expect "immediate open" "onPreparedMenu sample
onLoadedMenu sample
onOpenMenu sample 0
onOpenedMenu sample
onUnloadedMenu sample" "$out"

# 0.5 s is not over after three frames of 1/60 s.
out=$("$dvtool" guimenu --root "$work/gui" --open sample --time 0.5 --updates 3) || fail "slow open exited $?"
expect "slow open" "onPreparedMenu sample
onLoadedMenu sample
onOpenMenu sample 0" "$out"

out=$("$dvtool" guimenu --root "$work/gui" --open absent --updates 1 2>"$work/err")
expect "absent menu exit" 1 "$?"
expect "absent menu output" "" "$out"

for args in "" "--root $work/gui" "--open sample" "--root $work/gui --open sample --time" \
  "--root $work/gui --open sample --time -1" "--root $work/gui --open sample --updates x" \
  "--root $work/gui --open sample --size 1"; do
  "$dvtool" guimenu $args >/dev/null 2>&1
  expect "guimenu $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
