#!/bin/sh
# Rich-text tags converted from the command line as a text node converts them.
# usage: text.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "scale" "04 31 2e 35 04 41 05" "$("$dvtool" text richtags '<tvnfscale=1.5>A</tvnfscale>')"
expect "colour" "02 46 46 30 30 30 30 72 65 64 03" "$("$dvtool" text richtags '<font color="#FF0000">red</font>')"
expect "lone closing colour" "3c 2f 66 6f 6e 74 3e" "$("$dvtool" text richtags '</font>')"
"$dvtool" text richtags 2>/dev/null
expect "no text exit" 2 "$?"
# A synchronous measure-only request without configured spacing.
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
expect "measure" "lines 2 units 2 2 size 27x44 logical 46" \
    "$("$dvtool" text measure --font "$dejavu" --size 20 "$(printf 'AB\nD')" 2>/dev/null)"
expect "measure empty" "lines 0 units size 0x0 logical 24" \
    "$("$dvtool" text measure --font "$dejavu" --size 20 '' 2>/dev/null)"
"$dvtool" text measure --font /nonexistent.ttf AB 2>/dev/null
expect "measure missing font exit" 1 "$?"
[ "$failures" -eq 0 ]
