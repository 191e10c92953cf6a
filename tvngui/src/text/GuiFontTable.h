#pragma once
// The fonts one font creator has loaded: a FreeType face per font and worker,
// and the bytes of the fonts read from files, which those faces read in place.
// Whoever renders borrows an entry (marks it in use) under the table's mutex,
// so a face is used by one thread at a time.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlQID.h"
#include "GlyphMetricsCache.h"

namespace tvn::gui {

// Orders labels by their 16 bytes read as two unsigned 64-bit words, the
// first word deciding.
struct FontLabelLess {
    bool operator()(const orlet::OlQID& a, const orlet::OlQID& b) const;
};

// The entry name of a font source: the text after the last slash or
// backslash, cut at its first full stop, ASCII capitals lowered
// ("fonts/MainFont.Bold.ttf" gives "mainfont").
std::string makeFontFileName(std::string_view path);

// One face of one font on one worker.
struct FontEntry {
    orlet::OlQID label;
    // Null when FreeType could not open the font with this worker's library.
    FT_Face face = nullptr;
    // The library that owns the face; a stroker for the face's glyphs is made on it.
    FT_Library library = nullptr;
    std::string fileName;
    // Set while a renderer holds the entry.
    bool inUse = false;
    // What the face measured; used by whoever holds the entry.
    GlyphMetricsCache metrics{};
};

// The whole file of a font loaded from a file; shared by that font's faces.
struct FontFileData {
    orlet::OlQID label;
    std::vector<std::uint8_t> bytes;
};

class GuiFontTable {
public:
    using Entries = std::vector<std::unique_ptr<FontEntry>>;

    GuiFontTable() = default;
    GuiFontTable(const GuiFontTable&) = delete;
    GuiFontTable& operator=(const GuiFontTable&) = delete;

    // Held while entries are added or removed and while one is taken
    // (`inUse` set) or given back (cleared, the entry found by its address).
    std::mutex& mutex() const { return tableMutex_; }
    // In table order: a font's entries together, in worker order. An entry
    // keeps its address until its font is unloaded. Read and change only
    // while holding mutex().
    const Entries& entries() const { return entries_; }

    // The rest is the owning creator's; the caller holds mutex().
    bool hasLabel(const orlet::OlQID& label) const;
    bool isLabelInUse(const orlet::OlQID& label) const;
    void append(Entries entries);
    void addFile(std::shared_ptr<FontFileData> file);
    struct Removed {
        Entries entries;
        // Kept until the caller has closed the faces that read it.
        std::shared_ptr<FontFileData> file;
    };
    // Takes out the label's entries (the others keep their order) and its
    // file bytes; the caller closes the faces.
    Removed remove(const orlet::OlQID& label);
    // Each label once, in table order.
    std::vector<orlet::OlQID> labels() const;

private:
    mutable std::mutex tableMutex_;
    Entries entries_;
    std::vector<std::shared_ptr<FontFileData>> files_;
};

} // namespace tvn::gui
