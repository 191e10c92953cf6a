#!/usr/bin/env bash
# Usage: input_arguments.sh DVTOOL MKEPK
# Commands that read a whole input file refuse a folder with a message and
# exit 1; `udat patch` refuses an offset that is negative or past the end
# and leaves the file as it was.
set -euo pipefail
dvtool=$1
mkepk=$2
. "$(dirname "$0")/../check.sh"
folder="$work/folder"
mkdir "$folder"

# expect_exit DESCRIPTION STATUS MESSAGE_START COMMAND...: the command's exit
# status and the start of what it writes to stderr.
expect_exit() {
  local what=$1 status=$2 start=$3
  shift 3
  local message actual=0
  message=$("$@" 2>&1 >/dev/null) || actual=$?
  expect "$what exits" "$status" "$actual"
  [[ "$message" == "$start"* ]] || fail "$what said '$message'"
}

for command in "udat list" "udat verify" "tga-to-ppm" "seal key" "unseal key"; do
  read -r -a words <<<"$command"
  operands=("$folder")
  case $command in udat*) ;; *) operands+=("$work/out") ;; esac
  expect_exit "dvtool $command FOLDER" 1 "dvtool: cannot read $folder: " \
    "$dvtool" "${words[@]}" "${operands[@]}"
done
expect_exit "dvtool udat decode FOLDER" 1 "dvtool: cannot read $folder: " "$dvtool" udat decode "$folder" entry
expect_exit "dvtool udat patch FOLDER" 1 "dvtool: cannot read $folder: " "$dvtool" udat patch "$folder" 0 00
expect_exit "mkepk FOLDER" 1 "mkepk: cannot read $folder: " "$mkepk" "$folder" "$work/t.epk"

# Patch offsets: the file is 100 zero bytes, so 99 is the last one.
sample="$work/sample.bin"
head -c 100 /dev/zero >"$sample"
before=$(md5sum <"$sample")
expect_exit "udat patch at -1" 2 "usage: dvtool udat" "$dvtool" udat patch "$sample" -1 00
expect_exit "udat patch at +1" 2 "usage: dvtool udat" "$dvtool" udat patch "$sample" +1 00
expect_exit "udat patch one byte past the end" 1 "dvtool: patch reaches past" "$dvtool" udat patch "$sample" 99 0000
expect_exit "udat patch at 2^64 - 1" 1 "dvtool: patch reaches past" \
  "$dvtool" udat patch "$sample" 18446744073709551615 00
expect "refused patches leave the file" "$before" "$(md5sum <"$sample")"
"$dvtool" udat patch "$sample" 99 ff || fail "udat patch of the last byte exited $?"
[ "$before" != "$(md5sum <"$sample")" ] || fail "udat patch of the last byte left the file"

[ "$failures" -eq 0 ]
