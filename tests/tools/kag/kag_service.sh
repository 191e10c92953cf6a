#!/bin/sh
# The KAG service's tables from the command line: the command-type table's
# counts and some tags' types, and the sound file names of sound tags.
# usage: kag_service.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "kag types" "pairs 186 distinct 184 types 1-122 used" "$("$dvtool" kag types 2>/dev/null)"

# The story-flag tags with revert handlers are type 78; "selectroute" is not
# one of them, and "link" has no type.
expect "kag types TAG" "imageex 10
link 0
approachBrummelCorner 97
setframebufmode 116
unknownpatron 78
useweapon 78
selectroute 0" "$("$dvtool" kag types imageex link approachBrummelCorner setframebufmode unknownpatron useweapon selectroute 2>/dev/null)"

expect "kag soundname" "a.fcd b.fcd c.OGG d.x.fcd e.fcd" "$("$dvtool" kag soundname a b.ogg c.OGG d.x.wav e.fcd 2>/dev/null)"

[ "$failures" -eq 0 ]
