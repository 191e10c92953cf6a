// Pre-rendered glyph files: which files may be indexed, and the metrics read
// from an entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PreRenderedFile.h"
#include "../../../tvngui/src/text/GuiFontConfig.h"
#include "../../../tvngui/src/text/GuiGlyphKey.h"

namespace prerendered_glyphs_test {

using dravel::test::PreRenderedFile;

PreRenderedFile twoGlyphs()
{
    // The codes must ascend. The file is 24 + 2 × 48 = 120 bytes long, and 1280 in 26.6 is 20
    // pixels. The chain yields a reference to a temporary, so returning by value is what keeps the
    // result alive.
    return PreRenderedFile::withSize(20).add(0x41, 640, 896, 1024, 9).add(0x3042, 1280, 1024, 1152, 18);
}

TEST(PrerenderedGlyphs, OnlyFilesThatIndexInsideThemselves)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool valid;
    };
    // The pairs sit on the limits: with 4 data bytes, offset 3 is inside and 4 is not, counted
    // from the end of the table. In the overflow case 48 × 0x05555556 wraps to 32, and 24 + 32 =
    // 56 would seem to fit in 120 bytes.
    const std::vector<Case> cases = {
        {"two entries", twoGlyphs().bytes(), true},
        {"no entries", PreRenderedFile::withSize(20).bytes(), true},
        {"data inside", twoGlyphs().appendData(4).setDataOffset(1, 3).bytes(), true},
        {"short header", PreRenderedFile::withSize(20).cutTo(23), false},
        {"cut inside the table", twoGlyphs().cutTo(24 + 48 + 47), false},
        {"count past the end", twoGlyphs().setCount(3).bytes(), false},
        // 24 + 48 x count wraps a 32-bit size.
        {"count overflow", twoGlyphs().setCount(0x05555556).bytes(), false},
        {"offset past the end", twoGlyphs().appendData(4).setDataOffset(1, 4).bytes(), false},
        {"huge offset", twoGlyphs().appendData(4).setDataOffset(0, 0xFFFFFFFF).bytes(), false},
        {"unsorted codes", PreRenderedFile::withSize(20).add(0x42, 1, 1, 1, 1).add(0x41, 1, 1, 1, 1).bytes(), false},
        {"repeated code", PreRenderedFile::withSize(20).add(0x41, 1, 1, 1, 1).add(0x41, 1, 1, 1, 1).bytes(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvn::gui::isValidPreRenderedFile(c.bytes), c.valid) << c.name;
    }
}

TEST(PrerenderedGlyphs, MetricsOfAnEntry)
{
    // A copy, because bytes() refers into a temporary that is gone after this statement.
    const std::vector<std::uint8_t> bytes = twoGlyphs().bytes();
    const tvn::gui::PreRenderedMetrics metrics =
        tvn::gui::readPreRenderedMetrics(tvn::gui::findPreRenderedGlyph(bytes, 0x3042));
    EXPECT_EQ(metrics.advance, 1280);
    EXPECT_EQ(metrics.top, 1024);
    EXPECT_EQ(metrics.height, 1152);
    EXPECT_EQ(metrics.inkRight, 18);
    // 0x42 lies between the two stored codes, so a search that settled for a neighbour would
    // return 640 or 1280. The failed lookup's result goes straight into the reader, which has to
    // accept it.
    const tvn::gui::PreRenderedMetrics none =
        tvn::gui::readPreRenderedMetrics(tvn::gui::findPreRenderedGlyph(bytes, 0x42));
    EXPECT_EQ(none.advance, 0) << "a code without entry";
}

} // namespace prerendered_glyphs_test
