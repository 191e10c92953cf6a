#!/usr/bin/env bash
# Writes the .fcd reader's malformed inputs (tests/fixtures/malformed/fcd/)
# from short tones written by mkfcd, damaged with head, dd and printf.
# Usage: make_malformed_fixtures.sh PATH_TO_MKFCD
set -euo pipefail
mkfcd=${1:?usage: $0 PATH_TO_MKFCD}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/tests/fixtures/malformed/fcd"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

"$mkfcd" "$work/tone.fcd" --tone 440 --seconds 0.25
size=$(stat -c %s "$work/tone.fcd")

# Overwrites the bytes at OFFSET of FILE with the printf escapes in BYTES.
patch_bytes() {
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
damaged() {
  cp "$work/tone.fcd" "$out/$1"
  patch_bytes "$out/$1" "$2" "$3"
}

head -c 10 "$work/tone.fcd" >"$out/short_header.fcd"
head -c 16 "$work/tone.fcd" >"$out/header_only.fcd"
damaged wrong_magic.fcd 0 'FCD2'
damaged version_2.fcd 4 '\000\002'
damaged unknown_flags.fcd 6 '\200\001'
# Cut inside the Vorbis setup headers, and inside the audio pages.
head -c 216 "$work/tone.fcd" >"$out/cut_in_setup_headers.fcd"
head -c $((size * 2 / 3)) "$work/tone.fcd" >"$out/cut_in_audio.fcd"
{ cat "$work/tone.fcd"; printf 'trailing'; } >"$out/bytes_appended.fcd"
# A byte in the first of two audio pages (a 4 s tone has them) fails that
# page's checksum: the decoder meets a hole in the stream.
"$mkfcd" "$work/long.fcd" --tone 440 --seconds 4
cp "$work/long.fcd" "$out/damaged_audio_page.fcd"
first_audio_page=$(grep -abo OggS "$work/long.fcd" | sed -n 3p | cut -d: -f1)
patch_bytes "$out/damaged_audio_page.fcd" $((first_audio_page + 500)) '\377'
# Loop points the sound (12000 frames) cannot hold.
"$mkfcd" "$out/loop_end_past_sound.fcd" --tone 440 --seconds 0.25 --loop-end 48000
"$mkfcd" "$out/loop_start_at_end.fcd" --tone 440 --seconds 0.25 --loop-start 6000 --loop-end 6000
# A loop whose start lies past the stream's end.
"$mkfcd" "$out/loop_start_past_sound.fcd" --tone 440 --seconds 0.25 --loop-start 4000000000
