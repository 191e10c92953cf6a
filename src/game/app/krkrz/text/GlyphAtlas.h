#pragma once
// The cache of rendered story-text glyphs: one texture page per font pixel
// size, cut into a grid of equal cells. A full page gives the cell of its
// least recently used glyph to the next new one, so a page never grows. The
// table is process-wide; the text layer clears it whenever its font set
// changes, and the Kag module when it terminates.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirel::app::krkrz {

class ComponentTexture;

// What a cell records of the glyph in it, as the font rasteriser reports it.
struct GlyphCell {
    std::int32_t bitmapLeft = 0;
    std::int32_t bitmapTop = 0;
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapRows = 0;
    std::int32_t bearingX = 0; // 26.6 fixed point
    std::int32_t bearingY = 0; // 26.6 fixed point
    std::int32_t advance = 0;  // whole pixels
};

// The glyph whose picture goes into a cell: its metrics, and whether the
// rasteriser had a glyph at all (without one the cell keeps what it held).
struct GlyphSource {
    bool rendered = false;
    GlyphCell metrics;
};

// Where a glyph lives: its page texture's rectangle in full-resolution page
// pixels (the cell's corner and the picture's size, at most one cell).
struct GlyphPlacement {
    const GlyphCell* cell = nullptr;
    std::int32_t index = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class GlyphAtlasPage {
public:
    static constexpr std::int32_t kColumns = 16;
    static constexpr std::int32_t kRows = 16;
    static constexpr std::int32_t kHalfRows = 8;

    // A page of 16 x 16 cells for the pixel size, or with `half` 16 x 8
    // cells stored at half resolution; uploaded once here.
    GlyphAtlasPage(std::uint32_t pixelSize, bool half);
    ~GlyphAtlasPage();
    GlyphAtlasPage(const GlyphAtlasPage&) = delete;
    GlyphAtlasPage& operator=(const GlyphAtlasPage&) = delete;

    // The cell edge for a pixel size: the smallest power of two from 2 up
    // that holds the glyph with its edge and margin.
    static std::int32_t cellSizeFor(std::uint32_t pixelSize);

    // The glyph's cell: the one it has (now the most recently used), or a new
    // one with the RGBA picture (`width` x `height`) copied in, taken from
    // the least recently used glyph when the page is full.
    GlyphPlacement find(std::uint16_t code, const GlyphSource& glyph, const std::uint8_t* rgba, std::int32_t width,
                        std::int32_t height, bool flag);

    // Writes the picture into cell `index`, clipped to the cell, and zeroes
    // the rest of the cell.
    void copyGlyph(std::int32_t index, const GlyphSource& glyph, const std::uint8_t* rgba, std::int32_t width,
                   std::int32_t height);

    // Sends the whole page image to its texture when something changed.
    void uploadIfDirty();

    std::int32_t cellCount() const { return cellCount_; }
    std::int32_t cellSize() const { return cellSize_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool isHalf() const { return half_; }
    bool isDirty() const { return dirty_; }
    // The stored image (half the page in each direction in half mode); null
    // when its allocation failed.
    const std::uint8_t* pixels() const { return pixels_; }
    std::int32_t storedWidth() const { return half_ ? width_ / 2 : width_; }
    std::int32_t storedHeight() const { return half_ ? height_ / 2 : height_; }
    const std::shared_ptr<ComponentTexture>& texture() const { return texture_; }
    // Changed stored pixels since the last upload: min x, min y (all bits set
    // when clean), max x, max y (0 when clean).
    std::uint32_t dirtyMinX() const { return dirtyMinX_; }
    std::uint32_t dirtyMinY() const { return dirtyMinY_; }
    std::uint32_t dirtyMaxX() const { return dirtyMaxX_; }
    std::uint32_t dirtyMaxY() const { return dirtyMaxY_; }
    const GlyphCell& cell(std::int32_t index) const { return cells_[static_cast<std::size_t>(index)]; }
    // Whether a glyph of that code and flag has a cell.
    bool holds(std::uint16_t code, bool flag) const;

private:
    // The table index of a glyph: its code, the flagged ones after all codes.
    static std::size_t slotOf(std::uint16_t code, bool flag);
    GlyphPlacement placementOf(std::int32_t index, std::int32_t width, std::int32_t height) const;
    void resetDirty();
    void unlinkCell(std::int32_t index);
    void appendCell(std::int32_t index);

    // What a cell holds besides its record: its neighbours in the order of
    // use (-1 past either end), its glyph's slot (-1 when free) and the
    // stored pixels its pictures may have left non-zero since the page was
    // made (the rest of the cell is zero).
    struct CellUse {
        std::int32_t older = -1;
        std::int32_t newer = -1;
        std::int32_t slot = -1;
        std::int32_t columns = 0;
        std::int32_t rows = 0;
    };

    std::uint32_t pixelSize_ = 0;
    std::int32_t cellCount_ = 0;
    std::int32_t cellSize_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint8_t* pixels_ = nullptr;
    std::shared_ptr<ComponentTexture> texture_;
    std::vector<GlyphCell> cells_;
    std::vector<CellUse> uses_;
    std::vector<std::int32_t> freeCells_; // a stack: the back is taken next
    std::int32_t oldestCell_ = -1;        // the least recently used, given up first
    std::int32_t newestCell_ = -1;
    // The cell of every glyph slot, -1 without one: a lookup and an eviction
    // touch no heap.
    std::vector<std::int16_t> slotCells_;
    bool half_ = false;
    bool dirty_ = false;
    // A picture larger than its cell is logged once per page.
    bool clipReported_ = false;
    std::uint32_t dirtyMinX_ = 0;
    std::uint32_t dirtyMinY_ = 0;
    std::uint32_t dirtyMaxX_ = 0;
    std::uint32_t dirtyMaxY_ = 0;
};

namespace GlyphAtlas {

// The glyph's place in the page of its pixel size, the page made on first
// use: 16 x 8 cells at half resolution while the loader's image scale is
// below 1, else 16 x 16.
GlyphPlacement getGlyph(std::uint32_t pixelSize, std::uint16_t code, const GlyphSource& glyph, const std::uint8_t* rgba,
                        std::int32_t width, std::int32_t height, bool flag);
// Drops every page with its texture.
void clear();
// The page texture of exactly that size; empty without a page.
std::shared_ptr<ComponentTexture> getPageTexture(std::uint32_t pixelSize);
// Null without a page of that size.
const GlyphAtlasPage* findPage(std::uint32_t pixelSize);
// Uploads every page changed since its last upload.
void uploadDirtyPages();

} // namespace GlyphAtlas

} // namespace mirel::app::krkrz
