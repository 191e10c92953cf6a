/*
 * Checks the arithmetic behind text node rendering with literal inputs, so no font, widget or
 * scene is set up. Sizes go through two steps, a resolution factor and then a rounded pixel size,
 * while shrinking takes its widths from a callback that stands in for real measuring. The
 * remaining tests pin the colour prefix, anchor offsets, blend modes and pulse alphas to fixed
 * tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../../../tvngui/src/text/TextNodeRendering.h"

namespace tvn::gui::text_render {
namespace {

TEST(TextNodeRendering, ResolutionFactorAndPixelSize)
{
    struct Case {
        std::int32_t size;
        bool fixedResolution;
        float drawScale;
        float widgetScale;
        std::int32_t pixels;
    };
    const Case cases[] = {
        {18, false, 1.0f, 1.0f, 27},                                 // small sizes render at 1.5 ×
        {19, false, 1.0f, 1.0f, 19},  {18, true, 1.0f, 1.0f, 18},    // fixed resolution: plain size
        {18, false, 2.0f, 1.0f, 36},                                 // the node's own scale wins
        {30, false, 0.5f, 1.0f, 15},  {200, false, 1.0f, 1.5f, 300}, // past one byte: kept whole
        {10, false, 1.0f, 1.25f, 19},                                // 10 × 1.5 × 1.25 = 18.75
    };
    // The widget scale is multiplied in after the factor is chosen, so it also applies where the
    // node's own scale has replaced the 1.5.
    for (const Case& c : cases) {
        const float factor = resolutionFactor(c.size, c.fixedResolution, c.drawScale);
        EXPECT_EQ(scaledPixelSize(static_cast<float>(c.size), factor * c.widgetScale), c.pixels)
            << "size " << c.size << " fixed " << c.fixedResolution << " scale " << c.drawScale;
    }
}

TEST(TextNodeRendering, EffectSizesNeverBelowOne)
{
    // 0.2 would round to 0, so the lower bound of 1 decides here.
    EXPECT_EQ(effectPixelSize(0.2f, 1.0f), 1);
    EXPECT_EQ(effectPixelSize(3.0f, 1.5f), 5); // 4.5 rounds up
    EXPECT_EQ(effectPixelSize(2.0f, 1.2f), 2);
}

TEST(TextNodeRendering, ShrinkToFitStepsByTwoDownToFour)
{
    std::vector<std::int32_t> asked;
    // Recording each size asked for pins the order of the probes as well as the result; 1000
    // exceeds the limit of 10 at every size.
    const auto neverFits = [&asked](std::int32_t size) {
        asked.push_back(size);
        return 1000.0f;
    };
    EXPECT_EQ(shrinkToFit(11, 10.0f, neverFits), 4);
    // After 5 a full step would give 3, so the last step is cut to 4, which is returned although
    // it does not fit either.
    EXPECT_EQ(asked, (std::vector<std::int32_t>{11, 9, 7, 5, 4}));

    asked.clear();
    EXPECT_EQ(shrinkToFit(5, 10.0f, neverFits), 4);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{5, 4}));

    asked.clear();
    EXPECT_EQ(shrinkToFit(3, 10.0f, neverFits), 3); // already below the floor: left alone
    EXPECT_EQ(asked, (std::vector<std::int32_t>{3}));

    // Width proportional to the size: 20 → 18 → 16 fits a limit of 16 × 10.
    EXPECT_EQ(shrinkToFit(20, 160.0f, [](std::int32_t size) { return size * 10.0f; }), 16);
}

TEST(TextNodeRendering, ColourCodePrefixIsUpperCaseRgb)
{
    // The literal is split because a hex escape takes in every hex digit after it, and A and B
    // would become part of \x02.
    EXPECT_EQ(colourCodePrefix(0xAB, 0x0C, 0xFF), std::string("\x02"
                                                              "AB0CFF"));
    EXPECT_EQ(colourCodePrefix(0, 0, 0), std::string("\x02"
                                                     "000000"));
}

TEST(TextNodeRendering, AnchorOffsetsForTheNineCells)
{
    const float fx = 40.0f;
    const float fy = 10.0f;
    // Column is anchor % 3 and row is anchor / 3, each step worth half the free space: anchor 5
    // gives 2 × 20 and 1 × 5.
    const std::array<float, 2> expected[] = {{0, 0},  {20, 0}, {40, 0},  {0, 5},  {20, 5},
                                             {40, 5}, {0, 10}, {20, 10}, {40, 10}};
    for (std::int32_t anchor = 0; anchor < 9; ++anchor) {
        EXPECT_EQ(anchorOffset(anchor, fx, fy), expected[anchor]) << "anchor " << anchor;
    }
    // An anchor past the last cell adds no offset.
    EXPECT_EQ(anchorOffset(9, fx, fy), (std::array<float, 2>{0, 0}));
}

TEST(TextNodeRendering, BlendCodesMapToQueueModes)
{
    // Codes outside 1 to 5 give -1.
    const std::pair<std::int32_t, std::int32_t> table[] = {{0, -1}, {1, 0},  {2, 11}, {3, 12},
                                                           {4, 13}, {5, 14}, {6, -1}};
    for (const auto& [code, mode] : table) {
        EXPECT_EQ(blendModeForCode(code), mode) << "code " << code;
    }
}

TEST(TextNodeRendering, OverflowPulseOncePerSecond)
{
    struct Case {
        float seconds;
        std::int32_t red;
        std::int32_t yellow;
    };
    // Only the fraction of the second counts, and each alpha is truncated separately: at 0.5 both
    // are 127.5 cut to 127, so they need not add up to 255.
    const Case cases[] = {{0.0f, 0, 255}, {0.5f, 127, 127}, {0.99f, 252, 2}, {1.25f, 63, 191}, {3.0f, 0, 255}};
    for (const Case& c : cases) {
        const OverflowPulse pulse = overflowPulse(c.seconds);
        EXPECT_EQ(pulse.redAlpha, c.red) << c.seconds;
        EXPECT_EQ(pulse.yellowAlpha, c.yellow) << c.seconds;
    }
}

} // namespace
} // namespace tvn::gui::text_render
