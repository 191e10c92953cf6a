#!/usr/bin/env bash
# Usage: mkkagdata.sh PYTHON MKKAGDATA MKFILEINFO DVTOOL KAG_FIXTURES OUT
# mkkagdata writes the three fixture cases into OUT; the files must be where
# the engine looks: scripts and configuration files in the loader's resource
# root, pictures in a pack that the loader reads, fonts under "gui/font/" with
# the names the text configuration gives (read back by dvtool), and the two
# cursor sheets with their cell grids.
set -euo pipefail
python=$1
mkkagdata=$2
mkfileinfo=$3
dvtool=$4
sources=$5
out=$6
. "$(dirname "$0")/../check.sh"
root=data/root/data/tolvan/release/root/resident
dejavu=/usr/share/fonts/truetype/dejavu
noto=/usr/share/fonts/opentype/noto

rm -rf "$out"
for case in waits calls textconfig; do
  "$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$sources/$case" "$out/$case" || fail "$case: mkkagdata exited $?"
done

# Texts are copied byte for byte; the lists that describe other files are not.
for file in waits/waits.ks waits/KAGConfig.json calls/calls.ks calls/calls-sub.ks textconfig/KAGTextConfig.json; do
  cmp -s "$sources/$file" "$out/${file%%/*}/$root/${file#*/}" || fail "$file not in the resource root"
done
for file in waits/images.txt textconfig/fonts.txt; do
  [ ! -e "$out/${file%%/*}/$root/${file#*/}" ] || fail "$file was copied"
done

# The picture list becomes a pack that the game's loader decodes.
expect "packed picture" "bg_white.webp 64x36 scale 1.0" \
  "$("$dvtool" load --data "$out/waits" --flags 1 bg_white.webp 2>/dev/null)"
[ ! -e "$out/calls/data/pack" ] || fail "a case without pictures got a pack"

# Fonts: the names come from the engine's own reading of the configuration.
config=$("$dvtool" kag textconfig "$out/textconfig/$root/KAGTextConfig.json" 2>/dev/null)
expect "jp main font" "jp main fixture_cjk_sans.ttc 30 14 0 0 1.13 0.5 0" "$(grep '^jp main ' <<<"$config")"
expect "us main font" "us main fixture_latin_serif.ttf 30 14 0 0 1.13 0.5 0" "$(grep '^us main ' <<<"$config")"
for name in $(awk 'NF == 10 && $3 != "-" { print $3 }' <<<"$config" | sort -u) zym_ori.ttf; do
  [ -f "$out/textconfig/$root/gui/font/$name" ] || fail "font $name missing"
done
cmp -s "$noto/NotoSansCJK-Regular.ttc" "$out/textconfig/$root/gui/font/fixture_cjk_sans.ttc" || fail "CJK font content"
cmp -s "$dejavu/DejaVuSerif.ttf" "$out/textconfig/$root/gui/font/fixture_latin_serif.ttf" || fail "Latin font content"
cmp -s "$dejavu/DejaVuSans.ttf" "$out/textconfig/$root/gui/font/zym_ori.ttf" || fail "special glyph font content"
[ ! -e "$out/waits/$root/gui" ] || fail "a case without fonts.txt got fonts"

# Cursor sheets: 32-pixel cells, 15 x 2 and 27 x 4 (the PNG header's size).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
for case in waits calls textconfig; do
  expect "$case line-break sheet" "480x64" "$(png_size "$out/$case/$root/LineBreak_a.png")"
  expect "$case page-break sheet" "864x128" "$(png_size "$out/$case/$root/PageBreak_a.png")"
done

# Refused sources: a configured font that fonts.txt lacks, a picture name
# leaving the folder.
bad="$work/bad"
mkdir -p "$bad/font" "$bad/image"
printf '{"us": {"main_font": {"file": "absent.ttf"}}}' >"$bad/font/KAGTextConfig.json"
printf 'zym_ori.ttf %s/DejaVuSans.ttf\n' "$dejavu" >"$bad/font/fonts.txt"
printf '../escape 4 4 ffffffff\n' >"$bad/image/images.txt"
expect_status() {  # expect_status DESCRIPTION STATUS MESSAGE_PATTERN COMMAND...
  local description=$1 status=$2 pattern=$3 actual=0
  shift 3
  "$@" >/dev/null 2>"$work/stderr" || actual=$?
  expect "$description: status" "$status" "$actual"
  grep -q -- "$pattern" "$work/stderr" || fail "$description: no '$pattern' in $(cat "$work/stderr")"
}
expect_status "unlisted font" 1 "fonts.txt lacks absent.ttf" \
  "$python" "$mkkagdata" "$bad/font" "$work/out_font"
expect_status "picture outside the folder" 1 "not a plain file name" \
  "$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$bad/image" "$work/out_image"

# The "ramp-x" form: a grey ramp from black at the left edge to the colour at
# the right, decoded by the system's libwebp; a colour that is not an opaque
# grey is refused.
ramp=$("$python" - "$(dirname "$mkkagdata")" <<'PY'
import ctypes, ctypes.util, sys
sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path[:0] = [sys.argv[1], sys.argv[1] + "/../mkfileinfo"]
import mkkagdata
data = mkkagdata.ramp_webp(300, 3, 200)
lib = ctypes.CDLL(ctypes.util.find_library("webp"))
lib.WebPDecodeRGBA.restype = ctypes.POINTER(ctypes.c_uint8)
w, h = ctypes.c_int(), ctypes.c_int()
p = lib.WebPDecodeRGBA(data, len(data), ctypes.byref(w), ctypes.byref(h))
print(w.value, h.value, *(" ".join(str(p[(y * w.value + x) * 4 + c]) for c in range(4)) for x, y in ((0, 0), (150, 1), (299, 2))))
PY
)
expect "ramp picture" "300 3 0 0 0 255 100 100 100 255 200 200 200 255" "$ramp"
printf 'rule 300 2 ff0000ff ramp-x\n' >"$bad/image/images.txt"
expect_status "coloured ramp" 1 "opaque grey" \
  "$python" "$mkkagdata" --mkfileinfo "$mkfileinfo" "$bad/image" "$work/out_ramp"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "mkkagdata: all checks passed"
