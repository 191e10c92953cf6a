// Ruby strips: their margins, the glyph copies into them, the placement of
// ruby glyphs over their base text and the rectangles they are drawn from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "../../../tvngui/src/text/Ruby.h"

namespace ruby_strip_test {

using tvn::gui::GuiFontBitmap;
using tvn::gui::GuiFontGlyphRecord;
using tvn::gui::kRubyScale;
using tvn::gui::placeRubyRun;
using tvn::gui::Ruby;
using tvn::gui::RubyEntry;
using tvn::gui::RubyQuad;
using tvn::gui::RubyStrip;

constexpr float kNear = 1e-3f;

// A measured ruby of one slot `width` wide (advance + slot spacing) and
// `height` high.
void measure(Ruby& ruby, std::int32_t width, std::int32_t height)
{
    ruby.addAnchor({0x3042, ruby.getWidth(), width - tvn::gui::kRubySlotSpacing, 0});
    ruby.addAdvance(width);
    ruby.growHeight(height);
}

struct Bitmap {
    std::vector<std::uint8_t> bytes;
    GuiFontBitmap view;

    Bitmap(std::int32_t width, std::int32_t rows, std::vector<std::uint8_t> coverage) : bytes(std::move(coverage))
    {
        view.buffer = bytes.data();
        view.width = width;
        view.pitch = width;
        view.rows = rows;
    }
};

RubyQuad rubyQuad(float penX, float advance)
{
    RubyQuad quad;
    quad.penX = penX;
    quad.advance = advance;
    return quad;
}

GuiFontGlyphRecord baseGlyph(float x, float width, std::int32_t line)
{
    GuiFontGlyphRecord record;
    record.x = x;
    record.width = width;
    record.height = 20.0f;
    record.line = line;
    return record;
}

// Where a placed ruby glyph's slot starts, in text pixels.
float textLeft(const RubyQuad& quad)
{
    return (quad.offsetX + quad.penX) * kRubyScale;
}

TEST(RubyStrip, StripMarginsTable)
{
    struct Case {
        std::int32_t width, height, outline, dropShadow, blur;
        std::int32_t outlinePad, dropShadowPad, blurPad;
    };
    const Case cases[] = {
        {30, 20, 1, 1, 0, 12, 4, 0},
        {30, 20, 2, 2, 1, 12, 8, 4},
        {30, 20, 3, 0, 3, 16, 0, 8},
        // No ruby in the string: no strips at all.
        {0, 20, 3, 2, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outline) + "/" + std::to_string(c.dropShadow) + "/" + std::to_string(c.blur));
        Ruby ruby;
        if (c.width > 0) {
            measure(ruby, c.width, c.height);
        }
        ruby.prepare(c.outline, c.dropShadow, c.blur);
        EXPECT_EQ(ruby.getOutlinePad(), c.outlinePad);
        EXPECT_EQ(ruby.getDropShadowPad(), c.dropShadowPad);
        EXPECT_EQ(ruby.getBlurPad(), c.blurPad);
        const auto expectStrip = [&](RubyStrip strip, std::int32_t pad, std::int32_t margin) {
            const std::vector<std::uint16_t>& pixels = ruby.getPixels(strip);
            const std::size_t words =
                pad > 0 && c.width > 0 ? static_cast<std::size_t>((c.width + margin) * (c.height + margin)) : 0u;
            ASSERT_EQ(pixels.size(), words);
            for (std::uint16_t word : pixels) {
                ASSERT_EQ(word, 0x00FF);
            }
        };
        expectStrip(RubyStrip::Text, 1, 8);
        expectStrip(RubyStrip::Outline, c.outlinePad, c.outlinePad);
        expectStrip(RubyStrip::DropShadow, c.dropShadowPad, c.dropShadowPad);
        expectStrip(RubyStrip::Blur, c.blurPad, c.blurPad);
    }
}

TEST(RubyStrip, BlitsMergeCoverageAndFillQuads)
{
    Ruby ruby;
    measure(ruby, 20, 10);
    ruby.prepare(1, 0, 0);

    // Main strip: stride 28, the bitmap lands 4 in from the strip's corner.
    Bitmap first(2, 1, {0x80, 0x00});
    Bitmap second(2, 1, {0x40, 0x11});
    RubyQuad quad;
    ruby.blitGlyph(1, 2, 7, first.view, &quad, 99);
    ruby.blitGlyph(1, 2, 7, second.view, nullptr, 0);
    const std::vector<std::uint16_t>& text = ruby.getPixels(RubyStrip::Text);
    EXPECT_EQ(text[6 * 28 + 5], 0xC0FF);
    EXPECT_EQ(text[6 * 28 + 6], 0x11FF);
    EXPECT_EQ(text[6 * 28 + 7], 0x00FF);
    EXPECT_FLOAT_EQ(quad.stripX, 5.0f);
    EXPECT_FLOAT_EQ(quad.stripY, 6.0f);
    EXPECT_FLOAT_EQ(quad.width, 2.0f);
    EXPECT_FLOAT_EQ(quad.height, 1.0f);
    EXPECT_FLOAT_EQ(quad.penX, 7.0f);
    EXPECT_EQ(quad.extra, 99);

    // Outline strip, margin 12: stride 32, the bitmap 6 in; zero coverage
    // leaves the word alone.
    Bitmap outline(2, 2, {0x00, 0x30, 0x05, 0x00});
    RubyQuad outlineQuad;
    ruby.blitOutline(0, 1, outline.view, &outlineQuad, 3);
    const std::vector<std::uint16_t>& strip = ruby.getPixels(RubyStrip::Outline);
    EXPECT_EQ(strip[7 * 32 + 6], 0x00FF);
    EXPECT_EQ(strip[7 * 32 + 7], 0x30FF);
    EXPECT_EQ(strip[8 * 32 + 6], 0x05FF);
    EXPECT_FLOAT_EQ(outlineQuad.stripX, 6.0f);
    EXPECT_FLOAT_EQ(outlineQuad.stripY, 7.0f);
    EXPECT_FLOAT_EQ(outlineQuad.height, 2.0f);
    EXPECT_EQ(outlineQuad.extra, 3);
}

TEST(RubyStrip, RowsOutsideAStripAreSkippedAndLogged)
{
    Ruby ruby;
    measure(ruby, 20, 10);
    ruby.prepare(0, 1, 0);
    dravel::test::CapturingSink sink;

    // Main strip 28 × 18 = 504 words: for a bitmap at y 12, row 1 spans
    // (12 + 1 + 4) × 28 + 4 = 480 to 500 and fits; row 2 spans 508 to 528.
    Bitmap tall(20, 3, std::vector<std::uint8_t>(60, 0xFF));
    ruby.blitGlyph(0, 12, 0, tall.view, nullptr, 0);
    EXPECT_TRUE(sink.contains("ルビフォント生成用バッファ計算が不正です。2/3 528 > 504 508"));
    EXPECT_FALSE(sink.contains("ルビフォント生成用バッファ計算が不正です。1/3"));
    EXPECT_EQ(ruby.getPixels(RubyStrip::Text)[17 * 28 + 4], 0xFFFF);

    // A negative start is refused as well; drop-shadow strip, margin 4.
    Bitmap one(1, 1, {0xFF});
    ruby.blitDropShadow(-5, -2, one.view, nullptr, 0);
    EXPECT_TRUE(sink.contains("ドロップシャドウフォント生成用バッファ計算が不正です。0/1 -2 > 336 -3"));

    // A strip the effect sizes did not ask for has no image to write into.
    ruby.blitBlur(0, 0, one.view, nullptr, 0);
    ruby.blitOutline(0, 0, one.view, nullptr, 0);
    EXPECT_TRUE(sink.contains("ぼかしフォント生成用バッファ計算が不正です。0/1 1 > 0 0"));
    EXPECT_TRUE(sink.contains("アウトラインフォント生成用バッファ計算が不正です。0/1 1 > 0 0"));
}

TEST(RubyStrip, PerGlyphRunCentresAndDropsSurplus)
{
    RubyEntry entry;
    entry.perGlyph_ = true;
    for (int k = 0; k < 3; ++k) {
        entry.baseGlyphs_.push_back(baseGlyph(78.0f + 20.0f * k, 20.0f, 0));
        entry.baseLineY_.push_back(23);
    }
    for (int j = 0; j < 4; ++j) {
        entry.quads_.push_back(rubyQuad(15.0f + 20.0f * j, 10.0f));
        entry.outlineQuads_.push_back(RubyQuad{});
        entry.dropShadowQuads_.push_back(RubyQuad{});
        entry.blurQuads_.push_back(RubyQuad{});
    }
    placeRubyRun(entry, 40.0f);

    for (const std::vector<RubyQuad>* quads :
         {&entry.quads_, &entry.outlineQuads_, &entry.dropShadowQuads_, &entry.blurQuads_}) {
        ASSERT_EQ(quads->size(), 3u);
        for (int k = 0; k < 3; ++k) {
            // (20 − 4.6) / 2 + (x − 32) / 0.46 − penX: the centring stays in
            // text pixels.
            const float expectedX = 7.7f + (46.0f + 20.0f * k) / kRubyScale - (15.0f + 20.0f * k);
            EXPECT_NEAR((*quads)[k].offsetX, expectedX, kNear) << k;
            EXPECT_NEAR((*quads)[k].offsetY, 50.0f, kNear) << k;
        }
    }
}

TEST(RubyStrip, WholeRunSpreadsOrOverhangsEvenly)
{
    // Narrower than its base: 2 glyphs of 23 (10.58 each at ruby scale) over
    // a 60-pixel run, so b = (60 − 21.16) / 4 = 9.71.
    RubyEntry narrow;
    narrow.startPenX_ = 100;
    narrow.basePenX_ = {100, 130};
    narrow.baseLineY_ = {8, 8};
    narrow.baseGlyphs_ = {baseGlyph(132.0f, 30.0f, 0), baseGlyph(162.0f, 30.0f, 0)};
    narrow.quads_ = {rubyQuad(0.0f, 23.0f), rubyQuad(33.0f, 23.0f)};
    placeRubyRun(narrow, 40.0f);
    EXPECT_NEAR(textLeft(narrow.quads_[0]), 109.71f, kNear);
    EXPECT_NEAR(textLeft(narrow.quads_[1]), 109.71f + 10.58f + 2.0f * 9.71f, kNear);
    EXPECT_NEAR(narrow.quads_[1].offsetY, 8.0f / kRubyScale, kNear);

    // Wider: a gap of 40 / 4 = 10 between glyphs of 40, natural width
    // 3 × 50 × 0.46 − 4.6 = 64.4 over a 10-pixel base, 27.2 out either side.
    RubyEntry wide;
    wide.startPenX_ = 100;
    wide.basePenX_ = {100};
    wide.baseLineY_ = {0};
    wide.baseGlyphs_ = {baseGlyph(132.0f, 10.0f, 0)};
    wide.quads_ = {rubyQuad(0.0f, 40.0f), rubyQuad(50.0f, 40.0f), rubyQuad(100.0f, 40.0f)};
    placeRubyRun(wide, 40.0f);
    EXPECT_NEAR(textLeft(wide.quads_[0]), 72.8f, kNear);
    EXPECT_NEAR(textLeft(wide.quads_[1]), 72.8f + 23.0f, kNear);
    EXPECT_NEAR(textLeft(wide.quads_[2]) + 40.0f * kRubyScale, 110.0f + 27.2f, kNear);
}

// Five base glyphs of width 20, the first `firstLine` of them on line 0 (at
// y 0) and the rest on line 1 (at y 40), laid out with the given x extents;
// four ruby glyphs of advance 20.
RubyEntry wrappedRun(const std::vector<float>& lineZeroX, const std::vector<float>& lineOneX)
{
    RubyEntry entry;
    entry.startPenX_ = 0;
    for (float x : lineZeroX) {
        entry.baseGlyphs_.push_back(baseGlyph(x, 20.0f, 0));
        entry.basePenX_.push_back(static_cast<std::int32_t>(x) - 32);
        entry.baseLineY_.push_back(0);
    }
    for (float x : lineOneX) {
        entry.baseGlyphs_.push_back(baseGlyph(x, 20.0f, 1));
        entry.basePenX_.push_back(static_cast<std::int32_t>(x) - 32);
        entry.baseLineY_.push_back(40);
    }
    for (int j = 0; j < 4; ++j) {
        entry.quads_.push_back(rubyQuad(30.0f * j, 20.0f));
        entry.outlineQuads_.push_back(RubyQuad{});
    }
    return entry;
}

TEST(RubyStrip, WrappedRunKeepsTwo)
{
    // w1 = 60, w2 = 40: split = 4 × 60 / 100 = 2.4. The base spans 60, the
    // ruby 4 × 9.2 = 36.8, so b = 2.9 and each slot is 9.2 + 5.8 wide.
    RubyEntry entry = wrappedRun({32.0f, 52.0f, 72.0f}, {32.0f, 52.0f});
    placeRubyRun(entry, 20.0f);

    const float lineOne = 40.0f / kRubyScale;
    EXPECT_NEAR(entry.quads_[0].offsetY, 0.0f, kNear);
    EXPECT_NEAR(entry.quads_[1].offsetY, 0.0f, kNear);
    EXPECT_NEAR(entry.quads_[2].offsetY, lineOne, kNear);
    EXPECT_NEAR(entry.quads_[3].offsetY, lineOne, kNear);
    EXPECT_NEAR(textLeft(entry.quads_[0]), 2.9f, kNear);
    EXPECT_NEAR(textLeft(entry.quads_[1]), 2.9f + 15.0f, kNear);
    // The continuation starts from the smallest base x of the normal layer.
    EXPECT_NEAR(textLeft(entry.quads_[2]), 32.0f + 2.9f, kNear);
    EXPECT_NEAR(textLeft(entry.quads_[3]), 32.0f + 2.9f + 15.0f, kNear);
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(entry.outlineQuads_[j].offsetX, entry.quads_[j].offsetX) << j;
        EXPECT_FLOAT_EQ(entry.outlineQuads_[j].offsetY, entry.quads_[j].offsetY) << j;
    }
}

TEST(RubyStrip, WrapSplitRoundsUpOnlyAboveHalf)
{
    struct Case {
        std::vector<float> lineZeroX, lineOneX;
        int keptOnFirstLine;
    };
    const Case cases[] = {
        // w1 62.5, w2 37.5: split 2.5 stays 2.
        {{32.0f, 52.0f, 74.5f}, {32.0f, 49.5f}, 2},
        // w1 65, w2 35: split 2.6 keeps 3.
        {{32.0f, 52.0f, 77.0f}, {32.0f, 47.0f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptOnFirstLine);
        RubyEntry entry = wrappedRun(c.lineZeroX, c.lineOneX);
        placeRubyRun(entry, 20.0f);
        int kept = 0;
        for (const RubyQuad& quad : entry.quads_) {
            kept += quad.offsetY == 0.0f ? 1 : 0;
        }
        EXPECT_EQ(kept, c.keptOnFirstLine);
    }
}

TEST(RubyStrip, QuadRectsScaleByRubyScale)
{
    RubyQuad quad;
    quad.offsetX = 10.0f;
    quad.offsetY = 2.0f;
    quad.stripX = 6.0f;
    quad.stripY = 4.0f;
    quad.width = 20.0f;
    quad.height = 10.0f;

    // Ruby text: margin 4, no offset, sprite scale 1.
    const tvn::gui::RubyQuadRects text = tvn::gui::rubyQuadRects(quad, 100.0f, 50.0f, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(text.screen.x0, 100.0f + 12.0f * kRubyScale, kNear);
    EXPECT_NEAR(text.screen.y0, 50.0f + 2.0f * kRubyScale, kNear);
    EXPECT_NEAR(text.screen.x1 - text.screen.x0, 9.2f, kNear);
    EXPECT_NEAR(text.screen.y1 - text.screen.y0, 4.6f, kNear);
    EXPECT_FLOAT_EQ(text.image.x0, 6.0f);
    EXPECT_FLOAT_EQ(text.image.y0, 4.0f);
    EXPECT_FLOAT_EQ(text.image.x1, 26.0f);
    EXPECT_FLOAT_EQ(text.image.y1, 14.0f);

    // Drop shadow: margin 2, offset (3, 5), sprite scale 2 × 0.5.
    const tvn::gui::RubyQuadRects shadow = tvn::gui::rubyQuadRects(quad, 100.0f, 50.0f, 2.0f, 3.0f, 5.0f, 2.0f, 0.5f);
    EXPECT_NEAR(shadow.screen.x0, 100.0f + (3.0f + 16.0f - 2.0f) * 2.0f * kRubyScale, kNear);
    EXPECT_NEAR(shadow.screen.y0, 50.0f + (5.0f + 6.0f - 2.0f) * 0.5f * kRubyScale, kNear);
    EXPECT_NEAR(shadow.screen.x1 - shadow.screen.x0, 18.4f, kNear);
    EXPECT_NEAR(shadow.screen.y1 - shadow.screen.y0, 2.3f, kNear);
}

} // namespace ruby_strip_test
