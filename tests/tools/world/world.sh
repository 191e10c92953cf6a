#!/bin/sh
# The world's listener before and after the start-up cameras, the engine
# calls of a ready actor's step, and the background picture's cover fit.
# usage: world.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

listener=$("$dvtool" system worldtrace listener 2>/dev/null)
expect "listener without cameras" "viewport 0 0 0 0" "$(echo "$listener" | head -n 1)"
expect "listener at the debug camera" "ear 0.00 2.88 -2.88 range 50 35" "$(echo "$listener" | grep '^ear')"

calls=$("$dvtool" system worldtrace actor 2>/dev/null | cut -d' ' -f1 | tr '\n' ' ')
expect "actor calls" "setActorParamB setActorColor setActorParamA setActorTransform setActorScale setActorVisible setActorParamC " "$calls"

expect "wide screen, 4:3 picture" "1920x1440 at 0,-180" "$("$dvtool" system vfxfit 1920 1080 800 600 2>/dev/null)"
expect "wide screen, 3:1 picture" "3240x1080 at -660,0" "$("$dvtool" system vfxfit 1920 1080 3000 1000 2>/dev/null)"

for args in "worldtrace" "worldtrace other" "vfxfit 1 2 3" "vfxfit 0 1 1 1"; do
  "$dvtool" system $args >/dev/null 2>&1
  expect "system $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
