#!/usr/bin/env bash
# Writes the downloaded-payload samples (tests/fixtures/malformed/
# cloud_payload/): texts too short or outside the base64 alphabet, a payload
# shorter than its 8-byte time, and a sound and a damaged container as the
# local simulation stores them (base64 of the time and the container),
# uploaded with dvtool cloud.
# Usage: make_cloud_payload_fixtures.sh PATH_TO_DVTOOL
set -euo pipefail
dvtool=${1:?usage: $0 PATH_TO_DVTOOL}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/tests/fixtures/malformed/cloud_payload"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/T"

printf 'QUJD' >"$out/short_text.txt"
printf '!not*base64?at~all' >"$out/bad_base64.txt"
# Ten characters decode to 7 bytes, one short of the time.
printf 'AAAAAAAAAA' >"$out/short_time_prefix.txt"

"$dvtool" savedb --root "$work" --env fx set 0 key value --save 2>/dev/null
TMPDIR="$work/T" "$dvtool" cloud --root "$work" --env fx --project fx upload >/dev/null 2>&1
cp "$work/T/dravel-cloud-$(id -u)/fx_udat_fx.bin" "$out/whole_payload.txt"

# One data byte of the container (after the 8-byte time) turned over.
base64 -d "$out/whole_payload.txt" >"$work/payload"
byte=$(od -An -tu1 -j 4130 -N1 "$work/payload" | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$work/payload" bs=1 seek=4130 conv=notrunc 2>/dev/null
base64 -w0 "$work/payload" >"$out/damaged_container.txt"
chmod 644 "$out"/*
