#!/usr/bin/env bash
# Writes the movie decoder's malformed inputs (tests/fixtures/malformed/ogv/)
# with mkogv's damage options. Usage: make_malformed_fixtures.sh PATH_TO_MKOGV
#
# mkogv's files start with the Theora and the Vorbis first pages (the Theora
# identification header at byte 28, the Vorbis one at 98), then one page of
# the remaining headers per track, then the data pages. The header damage is
# written into small movies (64x48, 0.5 s); the data damage into movies with a
# little more data (160x120, 1 s), whose fifth page holds the first pictures
# and sixth the first sound.
set -euo pipefail
mkogv=${1:?usage: $0 PATH_TO_MKOGV}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/tests/fixtures/malformed/ogv"
mkdir -p "$out"
small=(--seconds 0.5 --size 64x48)
data=(--seconds 1 --size 160x120)

# Byte offset of page N (1-based) of a movie written with the given options.
page_start() {
  local n=$1 probe
  shift
  probe=$(mktemp)
  "$mkogv" "$probe" "$@"
  LC_ALL=C grep -obUa 'OggS' "$probe" | sed -n "${n}p" | cut -d: -f1
  rm -f "$probe"
}
pictures=$(page_start 5 "${data[@]}")
sound=$(page_start 6 "${data[@]}")

printf 'this is not a movie\n' >"$out/not_ogg.ogv"
"$mkogv" "$out/cut_in_headers.ogv" "${small[@]}" --truncate 3000
"$mkogv" "$out/damaged_header_page.ogv" "${small[@]}" --corrupt 2000
# Frame width and height in macroblocks (bytes 38..41) all ones.
"$mkogv" "$out/frame_size_huge.ogv" "${small[@]}" --set 38=0xff --set 39=0xff --set 40=0xff --set 41=0xff
# Picture width (bytes 42..44) beyond the frame.
"$mkogv" "$out/picture_wider_than_frame.ogv" "${small[@]}" --set 42=0xff
# Frame-rate numerator (bytes 50..53) at its largest.
"$mkogv" "$out/frame_rate_huge.ogv" "${small[@]}" --set 50=0xff --set 51=0xff --set 52=0xff --set 53=0xff
# "\x80theora" becomes "\x80xheora": no track is Theora.
"$mkogv" "$out/no_theora_track.ogv" "${small[@]}" --set 29=0x78
# Vorbis channel count (identification header byte 11).
"$mkogv" "$out/sound_channels_zero.ogv" "${small[@]}" --set 109=0
"$mkogv" "$out/cut_in_sound_page.ogv" "${data[@]}" --truncate $((sound + 400))
"$mkogv" "$out/damaged_sound_page.ogv" "${data[@]}" --corrupt $((sound + 400))
"$mkogv" "$out/picture_data_scrambled.ogv" "${data[@]}" \
  --set $((pictures + 400))=0x55 --set $((pictures + 401))=0xaa --set $((pictures + 1500))=0 --set $((pictures + 2500))=0xff
"$mkogv" "$out/sound_data_scrambled.ogv" "${data[@]}" \
  --set $((sound + 300))=0x55 --set $((sound + 900))=0xaa --set $((sound + 1500))=0
