#!/bin/sh
# Writes the pre-rendered glyph fixtures from the tables beside this script:
# the sample under tests/fixtures/gui/prerender/ and the malformed ones the
# fuzz replay reads. Usage: make_fixtures.sh PATH_TO_MKPRERENDER
set -eu
tool=$1
here=$(dirname "$0")
fixtures=$here/../../tests/fixtures
mkdir -p "$fixtures/gui/prerender" "$fixtures/malformed/prerender"
"$tool" "$here/tables/sample20.txt" "$fixtures/gui/prerender/sample20.bin"
for name in short_header count_overflow offset_past_end unsorted_codes cut_entry_table; do
    "$tool" "$here/tables/$name.txt" "$fixtures/malformed/prerender/$name.bin"
done
