// The debug font: the bitmap's bit rule and the generated glyph table.
#include "dravel/fw/debug/DebugFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dravel::fw::debug {
namespace {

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
        EXPECT_EQ(pixels[255 * 256 + x], x % 8 == 0 ? 0u : 0xFFFFFFFFu) << "x " << x;
    }
}

// Lit pixels of byte b's cell in the generated font.
int litPixelsOfCell(const std::vector<std::uint32_t>& pixels, int b)
{
    int count = 0;
    for (int y = 0; y < kDebugFontCellSide; ++y) {
        for (int x = 0; x < kDebugFontCellSide; ++x) {
            const int px = b % 16 * kDebugFontCellSide + x;
            const int py = b / 16 * kDebugFontCellSide + y;
            if (pixels[static_cast<std::size_t>(py) * kDebugFontSide + px] != 0) {
                EXPECT_LT(x, kDebugFontGlyphWidth) << "byte " << b << " outside the drawn area";
                EXPECT_LT(y, kDebugFontGlyphHeight) << "byte " << b << " outside the drawn area";
                ++count;
            }
        }
    }
    return count;
}

TEST(DebugFont, GeneratedFontHasAGlyphForEveryPrintableByteOnly)
{
    for (std::size_t i = 0; i < kDebugFontBitmapBytes; ++i) {
        ASSERT_EQ(kDebugFontBitmap[i] & 1u, 0u) << "byte " << i << " sets the bit that has no pixel";
    }
    const std::vector<std::uint32_t> pixels = buildDebugFontPixels(kDebugFontBitmap);
    for (int b = 0; b < 256; ++b) {
        const bool printable = b > 0x20 && b < 0x7F;
        EXPECT_EQ(litPixelsOfCell(pixels, b) > 0, printable) << "byte " << b;
    }
}

} // namespace
} // namespace dravel::fw::debug
