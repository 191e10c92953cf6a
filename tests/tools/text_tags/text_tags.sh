#!/bin/sh
# Inline tags and display text from the command line.
# usage: text_tags.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "tags" "21B4 21B4 21AD 21AB 21A5 21BB
voices abc.fcd" "$("$dvtool" text tags '[line len=20][block len=12][wacky len=7][say storage=abc]' 2>/dev/null)"
expect "tags without voices" "0061 21BA
voices" "$("$dvtool" text tags 'a[heart][say file=x]' 2>/dev/null)"
expect "display" "abc" "$("$dvtool" text display '[ruby text=x char=2]abc[r]def' 2>/dev/null)"
expect "display of a one-to-one ruby" "xyz" "$("$dvtool" text display '[ruby text=ab o2o=1]xyz' 2>/dev/null)"
"$dvtool" text tags 2>/dev/null
expect "tags without text exit" 2 "$?"
"$dvtool" text display a b 2>/dev/null
expect "display with two texts exit" 2 "$?"
[ "$failures" -eq 0 ]
