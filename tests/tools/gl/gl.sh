#!/bin/sh
# The KAG renderer's GL helpers from the command line: the power-of-two
# storage of component textures, the error line of a known and an unknown GL
# error code, and the 33 named shaders linked from their built-in sources on
# a real (offscreen) context, "blur" from the sources of "blur2".
# usage: gl.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "gl texture" "CreateTexture {300, 200} => {512, 256}
CreateTexture {1, 1} => {2, 2}
CreateTexture {1025, 4} => {2048, 4}" "$("$dvtool" gl texture 300x200 1x1 1025x4 2>/dev/null)"

out=$("$dvtool" gl glerror 0x505 0x507 2>/dev/null)
expect "gl glerror lines" 2 "$(printf '%s\n' "$out" | grep -c -- '-> error: ')"
expect "gl glerror 0x505" 1 "$(printf '%s\n' "$out" | grep -c -- '-> error: GL_OUT_OF_MEMORY(505)$')"
expect "gl glerror 0x507" 1 "$(printf '%s\n' "$out" | grep -c -- '-> error: ???(507)$')"

"$dvtool" gl texture 0x70000 >/dev/null 2>&1
expect "gl texture beyond the image limit is a usage error" 2 "$?"

out=$("$dvtool" gl shaders 2>/dev/null)
expect "gl shaders count" 34 "$(printf '%s\n' "$out" | wc -l)"
expect "gl shaders all linked" 33 "$(printf '%s\n' "$out" | grep -c '^[0-9]* [a-z0-9]* linked$')"
expect "gl shaders first" "1 clear linked" "$(printf '%s\n' "$out" | sed -n 1p)"
expect "gl shaders row 14" "14 blur linked" "$(printf '%s\n' "$out" | sed -n 14p)"
expect "gl shaders row 33" "33 defocus linked" "$(printf '%s\n' "$out" | sed -n 33p)"
expect "gl shaders blur2" "blur2 not registered" "$(printf '%s\n' "$out" | sed -n 34p)"

[ "$failures" -eq 0 ]
