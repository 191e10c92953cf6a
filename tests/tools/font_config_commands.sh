#!/usr/bin/env bash
# Usage: font_config_commands.sh DVTOOL MKPRERENDER TABLE
# dvtool's font configuration commands on a root written here, and its
# pre-rendered glyph lookup on a file mkprerender writes from TABLE and on a
# copy cut inside the entry table.
set -euo pipefail
dvtool=$(realpath "$1")
mkprerender=$(realpath "$2")
table=$(realpath "$3")
. "$(dirname "$0")/check.sh"
cd "$work"
mkdir -p D/font
config='<Config><FontParamList><FontParam><Label>main</Label><File>none.ttf</File>'
config+='<LineBreak>0</LineBreak><Parent>True</Parent></FontParam></FontParamList></Config>'
printf '%s' "$config" >D/font/Font.cfg
printf '%s' "$config" >D/font/Font_fr.cfg

out=$("$dvtool" font config D --lang 3)
[ "$out" = "D/font/Font_fr.cfg" ] || fail "config --lang 3: $out"
out=$("$dvtool" font config D --lang 0)
[ "$out" = "D/font/Font.cfg" ] || fail "config --lang 0: $out"
out=$("$dvtool" font height D main 20 $'a\nb' 2>/dev/null)
[ "$out" = "60" ] || fail "height: $out"
out=$("$dvtool" font params D)
[ "$out" = "main LineBreak 1.5 Ruby 0.5 Parent 0" ] || fail "params: $out"

"$mkprerender" "$table" F
out=$("$dvtool" prerender find F 3042)
[ "$out" = "advance 1280 top 1024 height 1152 ink 18" ] || fail "find: $out"
head -c 100 F >G
set +e
err=$("$dvtool" prerender find G 3042 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 1 ] || fail "cut file exit $status"
grep -qxF "[tvngui] file read error G" <<<"$err" || fail "cut file: $err"
[ "$failures" -eq 0 ]
