/*
 * Caches glyph pictures in one texture page per pixel size, each page a grid of equal square
 * cells. getGlyph finds or makes the page, and the page returns the cell of a code or copies the
 * picture into a free one, giving up the least recently used cell when none is left. Copies change
 * only the page's pixels in main memory and mark it dirty. uploadDirtyPages must therefore run
 * after the glyphs are requested and before the page textures are drawn.
 */
#include "game/app/krkrz/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ZymMalloc.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::krkrz {
namespace {

constexpr char kAtlasGlLogSource[] = "GlyphAtlas.cpp";
constexpr std::uint32_t kAtlasTextureTarget = 0x0DE1;
// Codes are 16 bits: the flagged rendering of a code has the slot 65536 on.
constexpr std::size_t kGlyphCodeCount = std::size_t{1} << 16;

// Pixel sizes come from the text configuration file: a page whose side would
// pass the texture limit is never made.
constexpr std::int32_t kMaxAtlasCellSize = ComponentTexture::kMaxSide / GlyphAtlasPage::kColumns;

std::map<std::uint32_t, std::unique_ptr<GlyphAtlasPage>>& atlasPages()
{
    static std::map<std::uint32_t, std::unique_ptr<GlyphAtlasPage>> table;
    return table;
}

bool atlasAtHalfResolution()
{
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    return loader != nullptr && loader->getImageScale() < 1.0f;
}

} // namespace

// The side is the smallest power of two that holds the glyph and its surroundings, or 0 when that
// passes the limit. For size 32 the sum is 32 + 15 + 2 + 1 = 50, giving 64; for size 48 it is 48 +
// 15 + 2 + 1 = 66, giving 128. The 64-bit arithmetic keeps huge sizes from overflowing before the
// limit is tested.
std::int32_t GlyphAtlasPage::cellSizeFor(std::uint32_t pixelSize)
{
    const auto s = static_cast<std::int64_t>(pixelSize);
    const std::int64_t fringe = static_cast<std::int64_t>(static_cast<double>(s) * 0.05 + 0.5) & ~std::int64_t{1};
    const std::int64_t needed = s + 15 + fringe + (s > 0 ? (s - 1) / 24 : 0);
    std::int64_t side = 2;
    while (side < needed) {
        side *= 2;
    }
    return side > kMaxAtlasCellSize ? 0 : static_cast<std::int32_t>(side);
}

GlyphAtlasPage::GlyphAtlasPage(std::uint32_t pixelSize, bool half)
    : pixelSize_(pixelSize), cellSize_(cellSizeFor(pixelSize)), half_(half)
{
    const std::int32_t rows = half ? kHalfRows : kRows;
    cellCount_ = kColumns * rows;
    width_ = kColumns * cellSize_;
    height_ = rows * cellSize_;
    cells_.resize(static_cast<std::size_t>(cellCount_));
    uses_.resize(static_cast<std::size_t>(cellCount_));
    // One entry per code and rendering, -1 meaning not in the page. Entries are 16 bits wide, so a
    // page must not have more than 32768 cells.
    slotCells_.assign(2 * kGlyphCodeCount, -1);
    freeCells_.reserve(static_cast<std::size_t>(cellCount_));
    for (std::int32_t i = cellCount_ - 1; i >= 0; --i) {
        freeCells_.push_back(i); // cell 0 on top
    }
    resetDirty();

    const auto bytes = static_cast<std::size_t>(storedWidth()) * static_cast<std::size_t>(storedHeight()) * 4;
    pixels_ = static_cast<std::uint8_t*>(zymMalloc(bytes));
    if (pixels_ != nullptr) {
        std::memset(pixels_, 0, bytes);
    }
    // Scale 2 on a half page lets callers keep using full-size pixel coordinates.
    texture_ = std::make_shared<ComponentTexture>(0, storedWidth(), storedHeight(), half ? 2.0f : 1.0f, -1, -1);
    RendererGL::uploadTexture(*texture_, pixels_, texture_->storageWidth(), texture_->storageHeight());
}

GlyphAtlasPage::~GlyphAtlasPage()
{
    zymFree(pixels_);
}

// Code 65 is slot 65 plain and slot 65601 flagged, so both renderings can be held at once.
std::size_t GlyphAtlasPage::slotOf(std::uint16_t code, bool flag)
{
    return (flag ? kGlyphCodeCount : 0) + code;
}

// Leaves the order of use as it is, unlike find.
bool GlyphAtlasPage::holds(std::uint16_t code, bool flag) const
{
    return slotCells_[slotOf(code, flag)] >= 0;
}

// The cells in use form a doubly linked list by index, from oldestCell_ to newestCell_, with -1
// for no neighbour. Where a neighbour is missing, the matching list end is moved instead. The
// cell's own links keep their old values until appendCell sets them.
void GlyphAtlasPage::unlinkCell(std::int32_t index)
{
    const CellUse& use = uses_[static_cast<std::size_t>(index)];
    (use.older >= 0 ? uses_[static_cast<std::size_t>(use.older)].newer : oldestCell_) = use.newer;
    (use.newer >= 0 ? uses_[static_cast<std::size_t>(use.newer)].older : newestCell_) = use.older;
}

// Makes the cell the most recently used. newestCell_ changes last because the steps before it
// still need the previous newest cell.
void GlyphAtlasPage::appendCell(std::int32_t index)
{
    CellUse& use = uses_[static_cast<std::size_t>(index)];
    use.older = newestCell_;
    use.newer = -1;
    (newestCell_ >= 0 ? uses_[static_cast<std::size_t>(newestCell_)].newer : oldestCell_) = index;
    newestCell_ = index;
}

// The position is in full-size pixels even on a half page. The metrics pointer leads into the page
// itself: it ends with the page, and shows another glyph's metrics once the cell is reused.
GlyphPlacement GlyphAtlasPage::placementOf(std::int32_t index, std::int32_t width, std::int32_t height) const
{
    GlyphPlacement placement;
    placement.cell = &cells_[static_cast<std::size_t>(index)];
    placement.index = index;
    placement.x = (index % kColumns) * cellSize_;
    placement.y = (index / kColumns) * cellSize_;
    // The picture never reaches into the next cell.
    placement.width = std::clamp(width, 0, cellSize_);
    placement.height = std::clamp(height, 0, cellSize_);
    return placement;
}

GlyphPlacement GlyphAtlasPage::find(std::uint16_t code, const GlyphSource& glyph, const std::uint8_t* rgba,
                                    std::int32_t width, std::int32_t height, bool flag)
{
    const std::size_t slot = slotOf(code, flag);
    // A hit only renews the cell's place in the order of use. The glyph and picture passed in are
    // not read, so the cell keeps what was copied when the code entered the page.
    if (const std::int32_t held = slotCells_[slot]; held >= 0) {
        unlinkCell(held);
        appendCell(held);
        return placementOf(held, width, height);
    }
    if (freeCells_.empty()) {
        const std::int32_t oldest = oldestCell_;
        unlinkCell(oldest);
        CellUse& evicted = uses_[static_cast<std::size_t>(oldest)];
        // The evicted code must lose its entry, or a later request for it would be answered with
        // the new glyph's cell.
        slotCells_[static_cast<std::size_t>(evicted.slot)] = -1;
        evicted.slot = -1;
        freeCells_.push_back(oldest);
    }
    const std::int32_t index = freeCells_.back();
    freeCells_.pop_back();
    copyGlyph(index, glyph, rgba, width, height);
    appendCell(index);
    uses_[static_cast<std::size_t>(index)].slot = static_cast<std::int32_t>(slot);
    slotCells_[slot] = static_cast<std::int16_t>(index);
    return placementOf(index, width, height);
}

void GlyphAtlasPage::copyGlyph(std::int32_t index, const GlyphSource& glyph, const std::uint8_t* rgba,
                               std::int32_t width, std::int32_t height)
{
    if (!glyph.rendered || pixels_ == nullptr || index < 0 || index >= cellCount_) {
        return;
    }
    // Without a picture the size counts as zero: the cell's earlier pixels are cleared below and
    // the metrics are still stored.
    if (rgba == nullptr) {
        width = 0;
        height = 0;
    }
    // A half page keeps every second pixel of every second row, without averaging. With 64-pixel
    // cells the stored side is 32, and a picture of 51x60 is stored as 25x30, its odd last column
    // dropped.
    const std::int32_t step = half_ ? 2 : 1;
    const std::int32_t side = cellSize_ / step;
    const std::int32_t sourceColumns = std::max(width, 0) / step;
    const std::int32_t sourceRows = std::max(height, 0) / step;
    // A wide glyph or a thick edge can make the picture larger than the cell.
    const std::int32_t columns = std::min(sourceColumns, side);
    const std::int32_t rows = std::min(sourceRows, side);
    if ((columns < sourceColumns || rows < sourceRows) && !clipReported_) {
        clipReported_ = true;
        MIREL_LOG_WARN("<GlyphAtlas> a glyph picture of %dx%d pixels is clipped to the %d-pixel cells of size %u",
                       width, height, cellSize_, pixelSize_);
    }

    const auto stride = static_cast<std::size_t>(storedWidth()) * 4;
    const std::int32_t left = (index % kColumns) * side;
    const std::int32_t top = (index / kColumns) * side;
    const auto sourceStride = static_cast<std::size_t>(width) * 4;
    // Only what the cell's earlier pictures may have left needs clearing.
    CellUse& use = uses_[static_cast<std::size_t>(index)];
    // Covers the old picture as well as the new one. If 12x25 replaces 20x30, rows 0 to 24 are
    // cleared from column 12 to 19 and rows 25 to 29 from column 0 to 19.
    const std::int32_t touchedRows = std::max(rows, use.rows);
    for (std::int32_t row = 0; row < touchedRows; ++row) {
        std::uint8_t* target =
            pixels_ + static_cast<std::size_t>(top + row) * stride + static_cast<std::size_t>(left) * 4;
        std::int32_t written = 0;
        if (row < rows) {
            const std::uint8_t* source = rgba + static_cast<std::size_t>(row * step) * sourceStride;
            if (step == 1) {
                std::memcpy(target, source, static_cast<std::size_t>(columns) * 4);
            } else {
                for (std::int32_t x = 0; x < columns; ++x) {
                    std::memcpy(target + static_cast<std::size_t>(x) * 4, source + static_cast<std::size_t>(x) * 8, 4);
                }
            }
            written = columns;
        }
        const std::int32_t stale = row < use.rows ? use.columns : 0;
        if (stale > written) {
            std::memset(target + static_cast<std::size_t>(written) * 4, 0,
                        static_cast<std::size_t>(stale - written) * 4);
        }
    }
    use.columns = columns;
    use.rows = rows;
    cells_[static_cast<std::size_t>(index)] = glyph.metrics;

    // The rectangle is in stored pixels, its maximum edges exclusive.
    dirtyMinX_ = std::min(dirtyMinX_, static_cast<std::uint32_t>(left));
    dirtyMinY_ = std::min(dirtyMinY_, static_cast<std::uint32_t>(top));
    dirtyMaxX_ = std::max(dirtyMaxX_, static_cast<std::uint32_t>(left + columns));
    dirtyMaxY_ = std::max(dirtyMaxY_, static_cast<std::uint32_t>(top + rows));
    dirty_ = true;
}

void GlyphAtlasPage::uploadIfDirty()
{
    if (!dirty_) {
        return;
    }
    if (pixels_ != nullptr && texture_->textureName() != 0) {
        GlBackend& gl = GlBackend::current();
        KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, texID)", kAtlasGlLogSource,
                       gl.bindTexture(kAtlasTextureTarget, texture_->textureName()));
        // Whole pages: the dirty rectangle only says that something changed.
        KAG_GL_GUARDED("glTexSubImage2D()", kAtlasGlLogSource,
                       gl.texSubImage2D(kAtlasTextureTarget, 0, 0, storedWidth(), storedHeight(), pixels_));
        KAG_GL_GUARDED("glBindTexture(GL_TEXTURE_2D, 0)", kAtlasGlLogSource, gl.bindTexture(kAtlasTextureTarget, 0));
    }
    dirty_ = false;
    resetDirty();
}

void GlyphAtlasPage::resetDirty()
{
    // An inverted, empty rectangle: the first copy's minimum and maximum replace all four values.
    dirtyMinX_ = ~0u;
    dirtyMinY_ = ~0u;
    dirtyMaxX_ = 0;
    dirtyMaxY_ = 0;
}

namespace GlyphAtlas {

GlyphPlacement getGlyph(std::uint32_t pixelSize, std::uint16_t code, const GlyphSource& glyph, const std::uint8_t* rgba,
                        std::int32_t width, std::int32_t height, bool flag)
{
    // Tested before the table lookup, which would otherwise enter a null page that
    // uploadDirtyPages then dereferences.
    if (GlyphAtlasPage::cellSizeFor(pixelSize) == 0) {
        MIREL_LOG_ERROR("<GlyphAtlas> no page for pixel size %u", pixelSize);
        return {};
    }
    auto& page = atlasPages()[pixelSize];
    if (page == nullptr) {
        // The resolution is chosen once, when the page is made. A later change of the loader's
        // image scale reaches this size only after clear.
        page = std::make_unique<GlyphAtlasPage>(pixelSize, atlasAtHalfResolution());
    }
    return page->find(code, glyph, rgba, width, height, flag);
}

// Ends every page, and with it the metrics pointers in placements handed out earlier. A page
// texture that someone still shares lives on, but later glyphs go to a newly made page with
// another texture.
void clear()
{
    atlasPages().clear();
}

std::shared_ptr<ComponentTexture> getPageTexture(std::uint32_t pixelSize)
{
    const GlyphAtlasPage* page = findPage(pixelSize);
    return page != nullptr ? page->texture() : nullptr;
}

// Never makes a page, so the result is null until getGlyph has been called for that size.
const GlyphAtlasPage* findPage(std::uint32_t pixelSize)
{
    const auto found = atlasPages().find(pixelSize);
    return found != atlasPages().end() ? found->second.get() : nullptr;
}

void uploadDirtyPages()
{
    for (auto& entry : atlasPages()) {
        entry.second->uploadIfDirty();
    }
}

} // namespace GlyphAtlas

} // namespace mirel::app::krkrz
