#!/usr/bin/env bash
# Usage: digest_commands.sh DVTOOL
# dvtool's md5, crc32 and b64 must agree with md5sum, zlib's crc32 and
# base64 -w0; scramble followed by unscramble must give the input back.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/check.sh"
# CRC-32 check values of zlib's crc32 for the inputs made below.
declare -A expected_crc=([0]=00000000 [1]=d202ef8d [17]=c9eff1bd)

for length in 0 1 17 70000; do
  file="$work/in_$length"
  if [ -n "${expected_crc[$length]:-}" ]; then
    # Small inputs are zeros so the CRC can be compared with a known value.
    head -c "$length" /dev/zero >"$file"
    crc=$("$dvtool" crc32 "$file")
    [ "$crc" = "${expected_crc[$length]}" ] || fail "crc32 of $length zero bytes: $crc"
  else
    head -c "$length" /dev/urandom >"$file"
  fi

  md5=$("$dvtool" md5 "$file")
  [ "$md5" = "$(md5sum <"$file" | cut -d' ' -f1)" ] || fail "md5 of $length bytes: $md5"

  "$dvtool" b64 "$file" >"$work/b64_$length"
  base64 -w0 <"$file" >"$work/ref_$length"
  cmp -s "$work/b64_$length" "$work/ref_$length" || fail "b64 of $length bytes"

  "$dvtool" scramble "save00001.dat" "$file" "$work/scr_$length"
  if [ "$length" -gt 1 ] && cmp -s "$file" "$work/scr_$length"; then
    fail "scramble of $length bytes left them unchanged"
  fi
  "$dvtool" unscramble "save00001.dat" "$work/scr_$length" "$work/out_$length"
  cmp "$file" "$work/out_$length" || fail "scramble round trip of $length bytes"
done

# The check value of the standard CRC-32.
printf '123456789' >"$work/check"
[ "$("$dvtool" crc32 "$work/check")" = cbf43926 ] || fail "crc32 check value"

# Wrong use: usage errors exit 2, unreadable files 1.
set +e
"$dvtool" md5 >/dev/null 2>&1; [ $? -eq 2 ] || fail "md5 without FILE should exit 2"
"$dvtool" scramble key "$work/missing" "$work/x" 2>/dev/null; [ $? -eq 1 ] || fail "missing input should exit 1"
# A folder as the input is an error with a message, not an uncaught exception.
for command in "md5 /" "crc32 /" "b64 /" "scramble key / $work/x" "unscramble key / $work/x"; do
  message=$("$dvtool" $command 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "dvtool $command exited $status"
  [[ "$message" == "dvtool: cannot read /: "* ]] || fail "dvtool $command said '$message'"
done
set -e

[ "$failures" -eq 0 ]
