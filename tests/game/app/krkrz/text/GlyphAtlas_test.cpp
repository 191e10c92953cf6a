// The glyph atlas on the null GL backend with synthetic glyph pictures.
#include "game/app/krkrz/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../KagResourceFolder.h"
#include "../Renderer/NullGlTest.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dravel::test {
namespace {

using mirel::app::krkrz::GlyphAtlasPage;
using mirel::app::krkrz::GlyphPlacement;
using mirel::app::krkrz::GlyphSource;
namespace atlas = mirel::app::krkrz::GlyphAtlas;

// A w x h RGBA picture whose pixel (x, y) is (x, y, seed, 255).
std::vector<std::uint8_t> atlasPicture(std::int32_t width, std::int32_t height, std::uint8_t seed)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p =
                &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                      4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = seed;
            p[3] = 0xFF;
        }
    }
    return rgba;
}

GlyphSource renderedAtlasGlyph(std::int32_t advance)
{
    GlyphSource glyph;
    glyph.rendered = true;
    glyph.metrics = {1, 20, 18, 21, 64, 1280, advance};
    return glyph;
}

// The stored pixel (x, y) of a page.
std::vector<std::uint8_t> atlasPixel(const GlyphAtlasPage& page, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* p =
        page.pixels() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(page.storedWidth()) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class GlyphAtlas : public NullGlTest {
protected:
    void SetUp() override
    {
        NullGlTest::SetUp();
        atlas::clear();
    }
    void TearDown() override
    {
        atlas::clear();
        NullGlTest::TearDown();
    }

    // Puts a 20 x 24 picture of `code` into the size-30 page.
    static GlyphPlacement put(std::uint16_t code, bool flag = false)
    {
        const auto rgba = atlasPicture(20, 24, static_cast<std::uint8_t>(code));
        return atlas::getGlyph(30, code, renderedAtlasGlyph(code), rgba.data(), 20, 24, flag);
    }
};

TEST_F(GlyphAtlas, CellSizeAndPageShape)
{
    const std::pair<std::uint32_t, std::int32_t> cells[] = {{14, 32},  {21, 64}, {30, 64}, {45, 64},
                                                            {48, 128}, {1, 16},  {0, 16},  {64, 128}};
    for (const auto& [size, cell] : cells) {
        EXPECT_EQ(GlyphAtlasPage::cellSizeFor(size), cell) << size;
    }

    put('A');
    const GlyphAtlasPage* page = atlas::findPage(30);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isHalf());
    EXPECT_EQ(page->width(), 1024);
    EXPECT_EQ(page->height(), 1024);
    EXPECT_EQ(page->cellCount(), 256);
    const auto texture = atlas::getPageTexture(30);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1024);
    EXPECT_EQ(texture->storageHeight(), 1024);
    EXPECT_EQ(texture->scale(), 1.0f);
    EXPECT_EQ(gl().countCalls("glTexImage2D"), 1u) << "uploaded once at creation";
    EXPECT_EQ(atlas::getPageTexture(31), nullptr) << "only the exact size";

    // A pixel size whose page would pass the texture limit makes none.
    const auto rgba = atlasPicture(4, 4, 0);
    EXPECT_EQ(atlas::getGlyph(5000, 'A', renderedAtlasGlyph(1), rgba.data(), 4, 4, false).cell, nullptr);
    EXPECT_EQ(atlas::findPage(5000), nullptr);

    atlas::clear();
    EXPECT_EQ(atlas::getPageTexture(30), nullptr);
    EXPECT_EQ(put('B').index, 0) << "a new page after clear";
}

TEST_F(GlyphAtlas, HalfPageOnSmallMemory)
{
    mirel::app::loader::environment::setPhysicalMemoryText("1024MB");
    kag::KagResourceFolder root; // a loader made with that memory
    mirel::app::loader::environment::clearPhysicalMemoryText();

    // Pixel (x, y) of the picture holds (x, y): the stored cell keeps every
    // second pixel of every second row.
    const auto rgba = atlasPicture(9, 7, 1);
    const GlyphPlacement first = atlas::getGlyph(30, 'A', renderedAtlasGlyph(1), rgba.data(), 9, 7, false);
    const GlyphPlacement second = atlas::getGlyph(30, 'B', renderedAtlasGlyph(1), rgba.data(), 9, 7, false);
    const GlyphAtlasPage* page = atlas::findPage(30);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isHalf());
    EXPECT_EQ(page->width(), 1024);
    EXPECT_EQ(page->height(), 512);
    EXPECT_EQ(page->storedWidth(), 512);
    EXPECT_EQ(page->storedHeight(), 256);
    EXPECT_EQ(page->cellCount(), 128);
    EXPECT_EQ(page->texture()->width(), 512);
    EXPECT_EQ(page->texture()->scale(), 2.0f);
    // Placements stay in full-resolution page pixels.
    EXPECT_EQ(second.x, 64);
    EXPECT_EQ(first.width, 9);

    const std::int32_t cellLeft = 32; // cell 1 at half resolution
    EXPECT_EQ(atlasPixel(*page, cellLeft + 0, 0), (std::vector<std::uint8_t>{0, 0, 1, 255}));
    EXPECT_EQ(atlasPixel(*page, cellLeft + 3, 2), (std::vector<std::uint8_t>{6, 4, 1, 255}));
    EXPECT_EQ(atlasPixel(*page, cellLeft + 4, 0), (std::vector<std::uint8_t>{0, 0, 0, 0})) << "9 / 2 columns";
    EXPECT_EQ(atlasPixel(*page, cellLeft + 0, 3), (std::vector<std::uint8_t>{0, 0, 0, 0})) << "7 / 2 rows";
    EXPECT_EQ(page->dirtyMaxX(), 36u);
    EXPECT_EQ(page->dirtyMaxY(), 3u);
}

TEST_F(GlyphAtlas, LeastRecentlyUsedEvicted)
{
    for (std::uint16_t code = 0; code < 256; ++code) {
        EXPECT_EQ(put(code).index, code) << "free cells are handed out from cell 0";
    }
    const GlyphAtlasPage& page = *atlas::findPage(30);
    // A second use finds the cell without copying (the picture would differ).
    const auto other = atlasPicture(20, 24, 0xEE);
    EXPECT_EQ(atlas::getGlyph(30, 0, renderedAtlasGlyph(0), other.data(), 20, 24, false).index, 0);
    EXPECT_EQ(atlasPixel(page, 0, 0)[2], 0u);

    // Glyph 0 was used again: glyph 1 is now the least recently used.
    const GlyphPlacement evicting = put(256);
    EXPECT_EQ(evicting.index, 1);
    EXPECT_EQ(evicting.x, 64);
    EXPECT_EQ(evicting.cell->advance, 256);
    EXPECT_FALSE(page.holds(1, false));
    EXPECT_TRUE(page.holds(0, false));
    EXPECT_TRUE(page.holds(256, false));
    EXPECT_EQ(put(257).index, 2) << "then glyph 2";
    EXPECT_EQ(put(1).index, 3) << "an evicted glyph comes back into the next cell";
}

TEST_F(GlyphAtlas, FlagGivesSecondCell)
{
    const GlyphPlacement plain = put('A', false);
    const GlyphPlacement flagged = put('A', true);
    EXPECT_NE(plain.index, flagged.index);
    EXPECT_EQ(put('A', false).index, plain.index);
    EXPECT_EQ(put('A', true).index, flagged.index);
    const GlyphAtlasPage& page = *atlas::findPage(30);
    EXPECT_TRUE(page.holds('A', false));
    EXPECT_TRUE(page.holds('A', true));
}

// A picture larger than its cell, in the page's last cell, stays inside the
// cell and the page buffer; the clipping is logged once per page.
TEST_F(GlyphAtlas, WideGlyphClippedToCell)
{
    for (std::uint16_t code = 0; code < 255; ++code) {
        put(code);
    }
    CapturingSink sink;
    const auto wide = atlasPicture(90, 70, 7);
    const GlyphPlacement last = atlas::getGlyph(30, 1000, renderedAtlasGlyph(1), wide.data(), 90, 70, false);
    EXPECT_EQ(last.index, 255);
    EXPECT_EQ(last.x, 960);
    EXPECT_EQ(last.y, 960);
    EXPECT_EQ(last.width, 64) << "the picture rectangle stays in the cell";
    EXPECT_EQ(last.height, 64);
    const GlyphAtlasPage& page = *atlas::findPage(30);
    EXPECT_EQ(atlasPixel(page, 1023, 1023), (std::vector<std::uint8_t>{63, 63, 7, 255}));
    EXPECT_EQ(page.dirtyMaxX(), 1024u);
    EXPECT_EQ(page.dirtyMaxY(), 1024u);
    // Cell 254 to its left keeps its own picture's zeroed margin.
    EXPECT_EQ(atlasPixel(page, 959, 960), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    atlas::getGlyph(30, 1001, renderedAtlasGlyph(1), wide.data(), 90, 70, false);
    std::size_t reports = 0;
    for (const std::string& text : sink.texts()) {
        reports += text.find("clipped") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1u);
}

// The rest of a reused cell is cleared; a glyph without a rendered slot
// leaves it as it was; whole pages go up only when changed.
TEST_F(GlyphAtlas, CopyAndUpload)
{
    GlyphAtlasPage page(30, false);
    EXPECT_FALSE(page.isDirty());
    const auto large = atlasPicture(40, 40, 3);
    page.copyGlyph(1, renderedAtlasGlyph(1), large.data(), 40, 40);
    EXPECT_TRUE(page.isDirty());
    EXPECT_EQ(page.dirtyMinX(), 64u);
    EXPECT_EQ(page.dirtyMinY(), 0u);
    EXPECT_EQ(page.dirtyMaxX(), 104u);
    EXPECT_EQ(page.dirtyMaxY(), 40u);

    const auto small = atlasPicture(10, 10, 4);
    page.copyGlyph(1, renderedAtlasGlyph(9), small.data(), 10, 10);
    EXPECT_EQ(atlasPixel(page, 64 + 9, 9), (std::vector<std::uint8_t>{9, 9, 4, 255}));
    EXPECT_EQ(atlasPixel(page, 64 + 10, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(atlasPixel(page, 64, 39), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(page.cell(1).advance, 9);
    EXPECT_EQ(page.cell(1).bitmapRows, 21);

    // Whatever the larger picture left is cleared, down to the last row of
    // the cell, including after a picture wider but shorter than the last.
    const auto cellShows = [&page](std::int32_t width, std::int32_t height, std::uint8_t seed) {
        for (std::int32_t y = 0; y < 64; ++y) {
            for (std::int32_t x = 0; x < 64; ++x) {
                const bool inside = x < width && y < height;
                const std::vector<std::uint8_t> expected =
                    inside ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), seed,
                                                       255}
                           : std::vector<std::uint8_t>{0, 0, 0, 0};
                if (atlasPixel(page, 64 + x, y) != expected) {
                    ADD_FAILURE() << "cell pixel " << x << "," << y << " after a " << width << "x" << height
                                  << " picture";
                    return;
                }
            }
        }
    };
    cellShows(10, 10, 4);
    const auto flat = atlasPicture(30, 5, 5);
    page.copyGlyph(1, renderedAtlasGlyph(9), flat.data(), 30, 5);
    cellShows(30, 5, 5);
    page.copyGlyph(1, renderedAtlasGlyph(9), small.data(), 10, 10);

    const GlyphSource missing;
    page.copyGlyph(1, missing, large.data(), 40, 40);
    EXPECT_EQ(atlasPixel(page, 64 + 20, 20), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(page.cell(1).advance, 9);

    const std::size_t uploads = gl().countCalls("glTexSubImage2D");
    page.uploadIfDirty();
    EXPECT_EQ(gl().countCalls("glTexSubImage2D"), uploads + 1);
    EXPECT_FALSE(page.isDirty());
    EXPECT_EQ(page.dirtyMinX(), ~0u);
    EXPECT_EQ(page.dirtyMinY(), ~0u);
    EXPECT_EQ(page.dirtyMaxX(), 0u);
    EXPECT_EQ(page.dirtyMaxY(), 0u);
    const auto* image = gl().texture(page.texture()->textureName());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixels.size(), std::size_t{1024} * 1024 * 4);
    EXPECT_EQ(image->pixels[(9 * 1024 + 64 + 9) * 4 + 2], 4u);
    page.uploadIfDirty();
    EXPECT_EQ(gl().countCalls("glTexSubImage2D"), uploads + 1) << "nothing changed";

    // The table uploads its changed pages.
    put('A');
    put('B');
    const std::size_t before = gl().countCalls("glTexSubImage2D");
    atlas::uploadDirtyPages();
    atlas::uploadDirtyPages();
    EXPECT_EQ(gl().countCalls("glTexSubImage2D"), before + 1);
}

} // namespace
} // namespace dravel::test
