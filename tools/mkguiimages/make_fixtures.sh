#!/usr/bin/env bash
# Writes the GUI texture fixtures from the descriptions beside this script.
# Usage: make_fixtures.sh PATH_TO_MKGUIIMAGES
set -euo pipefail
mkguiimages=${1:?usage: $0 PATH_TO_MKGUIIMAGES}
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../../tests/fixtures"
"$mkguiimages" "$here/texture_decode.txt" "$fixtures/malformed/texture_decode"
"$mkguiimages" "$here/atlas.txt" "$fixtures/malformed/atlas"
"$mkguiimages" "$here/gui_textures.txt" "$fixtures/gui/textures"
"$mkguiimages" "$here/nine_grid.txt" "$fixtures/gui/textures"
"$mkguiimages" "$here/numerical_digits.txt" "$fixtures/gui/textures"
"$mkguiimages" "$here/image_node.txt" "$fixtures/gui/textures"
"$mkguiimages" "$here/scroll_zoom.txt" "$fixtures/gui/scroll"
"$mkguiimages" "$here/flipbook.txt" "$fixtures/gui/flipbook"
"$mkguiimages" "$here/flipbook_malformed.txt" "$fixtures/malformed/flipbook"
