#pragma once
// The runtime's own font creator: the GUI framework's worker-thread glyph
// renderer that the runtime's text draws with. Initialisation starts it and
// registers the fonts of the runtime's font list, from font files below the
// data path or from font data the root frame holds in memory; finalisation
// stops and destroys it. Both run on the main thread.
#include <string>
#include <string_view>

namespace tvn::gui {
class GuiFontCreator;
} // namespace tvn::gui

namespace dravel::flcore {

// One entry of the font list; any text may be absent. A file font has a file
// label and a file, a memory font (otherwise) a source and a memory label, a
// rules-file entry (otherwise) a rules file; anything else is invalid.
struct fl_font_entry {
    // The name under which the root frame holds the font's bytes.
    const char* source = nullptr;
    const char* reserved = nullptr;
    const char* memoryLabel = nullptr;
    const char* fileLabel = nullptr;
    // Relative to the data path, as is the rules file (line-break rules).
    const char* file = nullptr;
    const char* rulesFile = nullptr;
};

class fl_font_manager {
public:
    // The font list [first, last) the next initialisation registers; the
    // entries' texts must outlive it. The player's list is empty.
    static void setFontList(const fl_font_entry* first, const fl_font_entry* last);

    // Makes and starts a new creator (destroying one held before), sets its
    // option, then registers the list's fonts in order. Labels longer than
    // 15 characters are cut; the creator's load results are not looked at.
    static void initialize();
    // Traces "fl_font_manager::finalize()"; a creator held is emptied of its
    // fonts, stopped and destroyed.
    static void finalize();

    // Null outside initialisation and finalisation.
    static tvn::gui::GuiFontCreator* fontCreator();
};

// The data path followed by "/" and `fileName` without its leading "/"
// characters; the data path itself for an empty name or one of slashes only.
std::string fl_make_data_path(std::string_view fileName);

} // namespace dravel::flcore
