#!/usr/bin/env bash
# Usage: picture_tabs.sh DVTOOL SAMPLE
# The sample's picture gallery over fresh progress: the tabs of categories
# 0, 3 and 5, opened on the prologue's (the second) since picture 1 is
# closed; with the gallery's debug switch picture 1 counts as open and the
# first tab comes first.
set -u
dvtool=$1
sample=$2
. "$(dirname "$0")/../tools/check.sh"

tabs() {
  "$dvtool" menu gallery picture --data "$sample" "$@" tabs 2>>"$work/run.log"
}
expect "fresh progress" "tabs 0 3 5 first 1" "$(tabs)"
expect "the debug switch" "tabs 0 3 5 first 0" "$(tabs --set zym2.debug_open_gallery_picture=true)"

[ "$failures" -eq 0 ]
