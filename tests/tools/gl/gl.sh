#!/bin/sh
# The KAG renderer's GL helpers from the command line: the power-of-two
# storage of component textures, the error line of a known and an unknown GL
# error code, and the 33 named shaders linked from their built-in sources on
# a real (offscreen) context, "blur" from the sources of "blur2", with the GL
# driver's modules kept loaded to the end; the renderer's sizing of a window
# and one centred quad drawn and read back.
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

# The loader's record of the run shows every module it unloaded.
out=$(LD_DEBUG=files "$dvtool" gl shaders 2>"$work/shaders.err")
expect "gl shaders exit" 0 "$?"
# The GL driver's modules stay loaded to the end, so the leak check at exit
# still sees the memory they keep and can name their frames.
unloaded=$(sed -n 's/.*file=\([^ ]*\) .*destroying link map.*/\1/p' "$work/shaders.err" | paste -sd' ')
expect "gl shaders: modules unloaded before the exit" "" "$unloaded"
expect "gl shaders count" 34 "$(printf '%s\n' "$out" | wc -l)"
expect "gl shaders all linked" 33 "$(printf '%s\n' "$out" | grep -c '^[0-9]* [a-z0-9]* linked$')"
expect "gl shaders first" "1 clear linked" "$(printf '%s\n' "$out" | sed -n 1p)"
expect "gl shaders row 14" "14 blur linked" "$(printf '%s\n' "$out" | sed -n 14p)"
expect "gl shaders row 33" "33 defocus linked" "$(printf '%s\n' "$out" | sed -n 33p)"
expect "gl shaders blur2" "blur2 not registered" "$(printf '%s\n' "$out" | sed -n 34p)"

# The renderer's sizing: a 16:9 window shows the stage in its middle five
# sixths; a resolution divisor shrinks only the buffers.
hd="content 1600 at 160
contentPerVirtual 2 1.8
virtualPerContent 0.5 0.5555556
screenPerVirtual 2.4 1.8
hdPerScreen 1 1"
expect "gl renderer 1920x1080" "$hd
buffers 1920x1080 storage 2048x2048" "$("$dvtool" gl renderer 1920x1080 2>/dev/null)"
expect "gl renderer divisor 2" "$hd
buffers 960x540 storage 1024x1024" "$("$dvtool" gl renderer 1920x1080 --divisor 2 2>/dev/null)"
expect "gl renderer 800x600" "content 800 at 0" "$("$dvtool" gl renderer 800x600 2>/dev/null | sed -n 1p)"
"$dvtool" gl renderer 1920x1080 --divisor 3 >/dev/null 2>&1
expect "gl renderer divisor not a power of two" 2 "$?"

# A 400 x 300 red picture through a centred quad in a 1280 x 720 buffer: a
# visible height of 960 units, or window pixels with texture flag bit 0.
within() {  # within DESCRIPTION "L T R B" ACTUAL: each value within 1
  set -- "$1" "$2" "$(printf '%s' "$3" | sed 's/^box //')"
  echo "$2 $3" | awk '{ for (i = 1; i <= 4; ++i) { d = $i - $(i + 4); if (NF != 8 || d > 1 || d < -1) exit 1 } }' ||
    fail "$1: expected box $2 (each within 1), got '$3'"
}
# Mesa's draw path on the surfaceless context keeps two small blocks that
# the leak check cannot name (no module to suppress), so it is off for these.
quad() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$dvtool" gl quad --screen 1280x720 --image 400x300 "$@" 2>/dev/null
}
within "gl quad" "490 247 790 472" "$(quad)"
within "gl quad flag0" "440 210 840 510" "$(quad --flag0)"

[ "$failures" -eq 0 ]
