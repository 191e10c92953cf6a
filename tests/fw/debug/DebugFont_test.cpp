// The debug font: the bitmap's bit rule, the cell map, the corner table and
// the generated glyphs.
#include "dravel/fw/debug/DebugFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dravel::fw::debug {
namespace {

// Byte i belongs to row i / 32 and covers the eight pixels from x = (i % 32) * 8; bit b lights x +
// 8 - b. Byte 8191 is thus the last of row 255, and its bit 7 lights 248 + 1 = 249.
TEST(DebugFont, PixelsFollowTheBitRule)
{
    struct Case {
        std::size_t byteIndex;
        std::uint8_t value;
        std::vector<std::pair<int, int>> lit; // (x, y)
    };
    const Case cases[] = {
        {0, 0x80, {{1, 0}}}, // bit 7: second pixel of the eight
        {0, 0x02, {{7, 0}}}, // bit 1: last pixel of the eight
        {0, 0x01, {}},       // bit 0 has no pixel
        {1, 0xFF, {{9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}},
        {32, 0x40, {{2, 1}}}, // row 1 starts at byte 32
        {8191, 0x80, {{249, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.byteIndex << " = " << int(c.value));
        std::vector<std::uint8_t> bitmap(kDebugFontBitmapBytes, 0);
        bitmap[c.byteIndex] = c.value;
        const std::vector<std::uint32_t> pixels = buildDebugFontPixels(bitmap.data());
        ASSERT_EQ(pixels.size(), 256u * 256u);
        std::vector<std::pair<int, int>> lit;
        // Row by row, left to right, the order in which the cases list their pixels, as the
        // vectors are compared element by element.
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * 256 + x];
                if (pixel != 0) {
                    EXPECT_EQ(pixel, 0xFFFFFFFFu);
                    lit.emplace_back(x, y);
                }
            }
        }
        EXPECT_EQ(lit, c.lit);
    }

    const std::vector<std::uint8_t> full(kDebugFontBitmapBytes, 0xFF);
    const std::vector<std::uint32_t> pixels = buildDebugFontPixels(full.data());
    for (int x = 0; x < 256; ++x) {
        // Bit 0 lights nothing, so even a full bitmap leaves the first pixel of every eight dark.
        EXPECT_EQ(pixels[255 * 256 + x], x % 8 == 0 ? 0u : 0xFFFFFFFFu) << "x " << x;
    }
}

// Whether the generated font lights texel (x, top) of the image, rows
// counted from the top (bitmap row 255 - top).
bool lit(const std::vector<std::uint32_t>& pixels, int x, int top)
{
    return pixels[static_cast<std::size_t>(255 - top) * kDebugFontSide + static_cast<std::size_t>(x)] != 0;
}

// The lit texels of cell k, each as (column, row) inside the cell.
std::vector<std::pair<int, int>> cellTexels(const std::vector<std::uint32_t>& pixels, int cell)
{
    std::vector<std::pair<int, int>> texels;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The grid starts at image row 80 with 32 cells of 8 x 8 texels a row. Cell 57 is
            // column 25 of the second row, so its top left texel is (200, 88).
            if (lit(pixels, 8 * (cell % 32) + column, 80 + 8 * (cell / 32) + row)) {
                texels.emplace_back(column, row);
            }
        }
    }
    return texels;
}

TEST(DebugFont, CellsOfTheCharacters)
{
    // Both cases of a letter share a cell, as do '&' and '='; -1 means no glyph. Byte 0 is no end
    // marker here: it has a cell of its own, the solid block.
    const struct {
        unsigned char byte;
        int cell;
    } cases[] = {{'0', 4},  {'9', 13}, {'A', 14},  {'Z', 39}, {'a', 14}, {'z', 39}, {'/', 40},  {',', 41},
                 {'.', 42}, {'*', 43}, {'&', 46},  {'=', 46}, {'#', 47}, {'?', 48}, {':', 49},  {'!', 50},
                 {'<', 68}, {'>', 69}, {'-', 154}, {0, 57},   {' ', -1}, {'_', -1}, {0xE3, -1}, {0x7F, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(debugFontCell(c.byte), c.cell) << "byte " << int(c.byte);
    }
    // Bytes are counted, not cells, so both cases of a letter count; the 14 are the 13 signs
    // listed above and byte 0.
    int mapped = 0;
    for (int byte = 0; byte < 256; ++byte) {
        mapped += debugFontCell(static_cast<unsigned char>(byte)) >= 0 ? 1 : 0;
    }
    EXPECT_EQ(mapped, 10 + 26 + 26 + 14) << "no other byte has a cell";
}

TEST(DebugFont, TableCornersFollowTheCells)
{
    DebugFontTable table;
    // Stale values first: a builder that skipped the bytes without a cell would leave the 9s in
    // place and fail the zero checks below.
    table.fill({DebugFontUv{9.0f, 9.0f}, {}, {}, {}});
    buildDebugFontTable(table);
    // Cell 14 ("A"): x0 112, y0 80; the block: x0 201, y0 89, seven texels.
    const DebugGlyphCorners a = {
        DebugFontUv{0.4375f, 0.6875f}, {0.4375f, 0.65625f}, {0.46875f, 0.65625f}, {0.46875f, 0.6875f}};
    // Corners run top left, bottom left, bottom right, top right, with v counted from the bottom:
    // the block's left edge is 201 / 256 = 0.78515625 and its top 1 - 89 / 256 = 0.65234375.
    const DebugGlyphCorners block = {
        DebugFontUv{0.78515625f, 0.65234375f}, {0.78515625f, 0.625f}, {0.8125f, 0.625f}, {0.8125f, 0.65234375f}};
    EXPECT_EQ(table['A'], a);
    EXPECT_EQ(table['a'], a);
    EXPECT_EQ(table[0], block);
    // Cell 154 is column 26 of the fifth row, at (208, 112): 208 / 256 = 0.8125 and 1 - 112 / 256
    // = 0.5625.
    EXPECT_EQ(table['-'][0], (DebugFontUv{0.8125f, 0.5625f}));
    EXPECT_EQ(table['&'], table['=']);
    EXPECT_EQ(table[' '], DebugGlyphCorners{}) << "a byte without a cell samples texel (0, 0)";
    EXPECT_EQ(table[0xE3], DebugGlyphCorners{});
}

TEST(DebugFont, GeneratedGlyphsStayInsideTheirCells)
{
    for (std::size_t i = 0; i < kDebugFontBitmapBytes; ++i) {
        ASSERT_EQ(kDebugFontBitmap[i] & 1u, 0u) << "byte " << i << " sets the bit that has no texel";
    }
    const std::vector<std::uint32_t> pixels = buildDebugFontPixels(kDebugFontBitmap);
    EXPECT_FALSE(lit(pixels, 0, 0)) << "the blank texel";
    std::vector<bool> used(32 * 22, false);
    // Byte 0 is left out because its block fills the cell's top row, which the row check below
    // refuses; it is compared texel by texel further down.
    for (int byte = 1; byte < 256; ++byte) {
        const int cell = debugFontCell(static_cast<unsigned char>(byte));
        if (cell < 0) {
            continue;
        }
        used[static_cast<std::size_t>(cell)] = true;
        const std::vector<std::pair<int, int>> texels = cellTexels(pixels, cell);
        EXPECT_FALSE(texels.empty()) << "byte " << byte;
        for (const auto& [column, row] : texels) {
            // Column 0 is dark by the bit rule already; the empty top row is up to the glyph data.
            EXPECT_GE(column, 1) << "byte " << byte;
            EXPECT_GE(row, 1) << "byte " << byte;
        }
    }
    EXPECT_EQ(cellTexels(pixels, 154), cellTexels(pixels, 46)) << "'-' draws the same two bars as '='";
    std::vector<std::pair<int, int>> solid;
    for (int row = 0; row < 8; ++row) {
        for (int column = 1; column < 8; ++column) {
            solid.emplace_back(column, row);
        }
    }
    EXPECT_EQ(cellTexels(pixels, 57), solid) << "the block";
    // Set by hand, as the loop skipped byte 0; otherwise the block's 56 texels would count as
    // stray.
    used[57] = true;
    int stray = 0;
    for (int top = 0; top < 256; ++top) {
        for (int x = 0; x < 256; ++x) {
            const bool inGrid = top >= 80 && (top - 80) / 8 < 22;
            // The way back from texel to cell: (201, 89) gives 9 / 8 * 32 + 201 / 8 = 32 + 25 =
            // 57. Above the grid it is -1, which is tested before the flags are indexed.
            const int cell = inGrid ? (top - 80) / 8 * 32 + x / 8 : -1;
            if (lit(pixels, x, top) && (cell < 0 || !used[static_cast<std::size_t>(cell)])) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0) << "texels outside the mapped cells";
}

} // namespace
} // namespace dravel::fw::debug
