#!/bin/sh
# A root whose textures folder holds a_jp@2x.png (8x4) and a_en.png (4x2):
# with language 2 ("en") the English file wins at scale 1 although level 2
# and variant 3 are asked for; without a language the default-language file
# is found at scale 2; a missing file is reported by the texture manager's
# line and exit 1; wrong command lines exit 2.
# usage: guitexture.sh DVTOOL MKGUIIMAGES
set -u
dvtool=$1
mkguiimages=$2
. "$(dirname "$0")/../check.sh"

cat >"$work/images.txt" <<'IMAGES'
image root/textures/a_jp@2x.png 8x4
fill 2040C0FF
image root/textures/a_en.png 4x2
fill C04020FF
IMAGES
"$mkguiimages" "$work/images.txt" "$work" >/dev/null || fail "mkguiimages exited $?"
root="$work/root"

out=$("$dvtool" gui texture --root "$root" --lang 2 --level 2 --variant 3 a_jp.png 2>"$work/err")
expect "localised exit" 0 "$?"
case "$out" in
  */textures/a_en.png" scale 1 variant 0 kind 2 4x2") ;;
  *) fail "localised: got '$out'" ;;
esac

out=$("$dvtool" gui texture --root "$root" --level 2 --variant 3 a_jp.png 2>"$work/err")
expect "plain exit" 0 "$?"
case "$out" in
  */textures/a_jp@2x.png" scale 2 variant 0 kind 2 8x4") ;;
  *) fail "plain: got '$out'" ;;
esac

out=$("$dvtool" gui texture --root "$root" b.png 2>&1)
expect "missing file exit" 1 "$?"
case "$out" in
  *"can not open texture file: <"*"/textures/b.png>"*) ;;
  *) fail "missing file: got '$out'" ;;
esac

for args in "texture" "texture a.png" "texture --root $root" "texture --root $root --level 3 a.png" \
  "texture --root $root --lang x a.png" "texture --root $root a.png b.png"; do
  "$dvtool" gui $args >/dev/null 2>&1
  expect "gui $args exit" 2 "$?"
done

[ "$failures" -eq 0 ]
