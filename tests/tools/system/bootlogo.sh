#!/usr/bin/env bash
# Usage: bootlogo.sh DVTOOL
# dvtool system bootlogo over a "bootlogo.conf" with its pictures beside it:
# in the release environment the language key wins over the plain one, gaps
# are skipped, a picture of another format and a name leaving the folder are
# left out; outside it nothing is listed.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
cd "$work"
mkdir logo
for name in a a_jp p outside; do convert -size 4x2 xc:red "logo/$name.png"; done
convert -size 4x2 xc:red logo/d.bmp
convert -size 4x2 xc:green logo/c.png
cwebp -quiet -lossless logo/c.png -o logo/c.webp
mv logo/outside.png .
cat >logo/bootlogo.conf <<'CONF'
dravel {
texture_00_h: a.png
texture_00_h_jp: a_jp.png
texture_02_h: c.webp
texture_03_h: d.bmp
texture_04_h: ../outside.png
texture_00_v: p.png
}
CONF

output=$("$dvtool" system bootlogo logo/bootlogo.conf --env rel --lang jp 2>/dev/null) || fail "rel run exited $?"
expect "release pictures" "$(printf 'h 00 a_jp.png\nh 02 c.webp\nv 00 p.png')" "$output"
output=$("$dvtool" system bootlogo logo/bootlogo.conf --env rel --lang us 2>/dev/null) || fail "us run exited $?"
expect "plain key without the language" "$(printf 'h 00 a.png\nh 02 c.webp\nv 00 p.png')" "$output"
output=$("$dvtool" system bootlogo logo/bootlogo.conf --env dev --lang jp 2>/dev/null) || fail "dev run exited $?"
expect "development pictures" "" "$output"

[ "$failures" -eq 0 ] && echo "bootlogo: all checks passed"
exit "$failures"
