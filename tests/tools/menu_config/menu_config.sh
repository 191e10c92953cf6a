#!/bin/sh
# A slider's hundredths (0.29 must not read 28, 0.245 goes down) and the
# window sizes within a 1920 x 1080 monitor, all six when none was measured.
# usage: menu_config.sh DVTOOL
set -u
dvtool=$(realpath "$1")
. "$(dirname "$0")/../check.sh"

expect "slider rounding" "29 0.29
24 0.24
100 1.00" "$("$dvtool" menu sliderround 0.29 0.245 1.0 2>/dev/null)"
expect "full HD monitor" "0 1280x720
1 1600x900
2 1920x1080
highest 2" "$("$dvtool" menu resolutions 1920 1080 2>/dev/null)"
expect "no monitor" "0 1280x720
1 1600x900
2 1920x1080
3 2048x1152
4 2560x1440
5 3840x2160
highest 5" "$("$dvtool" menu resolutions 0 0 2>/dev/null)"
expect "smaller than every size" "0 1280x720
highest 0" "$("$dvtool" menu resolutions 1024 768 2>/dev/null)"

"$dvtool" menu resolutions 1920 >/dev/null 2>&1
expect "missing height exit" 2 "$?"
"$dvtool" menu sliderround abc >/dev/null 2>&1
expect "not a number exit" 2 "$?"

[ "$failures" -eq 0 ]
