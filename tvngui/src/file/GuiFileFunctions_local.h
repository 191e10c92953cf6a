#pragma once
// What the file gateway needs of the stream layer behind the gui_* functions.

namespace tvn::gui {

// Drops the layer's own share of every kept font file; open streams keep
// theirs.
void releaseKeptFontFiles();

} // namespace tvn::gui
