// The glyph sprite's images without GL: margins, OR-merged blits, the rows
// that leave an image, the blur, glyph offsets, sizes and the reveal.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "CapturingSink.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"

#include "../../../tvngui/src/text/GuiBoxBlur.h"

namespace glyph_sprite_test {

using tvn::gui::GuiFontBitmap;
using tvn::gui::GuiFontSprite;
using Margins = std::array<GuiFontSprite::Margins, GuiFontSprite::kLayerCount>;

// The creator's triples: the glyphs {-32, 4, 8}, each effect 2 × size + 8
// rows, or 0 rows when the effect is off.
Margins creatorMargins(int outlineSize)
{
    // Value-initialised, so a layer not assigned below keeps {0, 0, 0}. A layer whose rows come
    // out as 0 gets no image.
    Margins margins{};
    margins[GuiFontSprite::kNormal] = {-32, 4, 8};
    // These are raw rows. The sprite rounds them up to a multiple of four, so size 1 asks for 10
    // and gets 12, size 2 keeps 12, and size 3 asks for 14 and gets 16.
    margins[GuiFontSprite::kOutline] = {-32, 4, outlineSize >= 1 ? 2 * outlineSize + 8 : 0};
    return margins;
}

// A bitmap over caller-owned coverage bytes.
GuiFontBitmap bitmapOf(std::vector<std::uint8_t>& coverage, int width, int rows)
{
    GuiFontBitmap bitmap;
    // The bitmap only points into the vector, which must stay alive and unresized until the blit
    // is done. The non-const reference parameter keeps a temporary from being passed.
    bitmap.buffer = coverage.data();
    bitmap.pitch = width;
    bitmap.width = width;
    bitmap.rows = rows;
    return bitmap;
}

std::size_t indexOf(const tvn::gui::GuiFontSpriteLayer& layer, int textWidth, int x, int y)
{
    // The stride includes both side margins. For a text 8 wide it is 32 + 4 + 8 = 44, so x 35 in
    // row 4 is word 4 × 44 + 35 = 211. The width must be the one given to prepare, or the index
    // lands in another row.
    return std::size_t(y) * std::size_t(layer.padLeft() + layer.padRight() + textWidth) + std::size_t(x);
}

TEST(GlyphSprite, MarginRowsTable)
{
    struct Case {
        int effectSize;
        int rows;
    };
    for (const Case c : {Case{0, 0}, Case{1, 12}, Case{2, 12}, Case{3, 16}}) {
        SCOPED_TRACE(c.effectSize);
        GuiFontSprite sprite;
        sprite.prepare(10, 31, false, false, creatorMargins(c.effectSize));
        const auto& outline = sprite.layer(GuiFontSprite::kOutline);
        EXPECT_EQ(outline.padHeight(), c.rows);
        // Size 1 gives (32 + 12) × 46 = 2024 words. The 32 is the odd height 31 after it was made
        // even, and 46 is the text width plus its margins. With the effect off the layer has no
        // pixels at all.
        const std::size_t expected = c.rows == 0 ? 0u : std::size_t(32 + c.rows) * (32 + 4 + 10);
        ASSERT_EQ(outline.pixels16().size(), expected);
        for (std::uint16_t word : outline.pixels16()) {
            // An empty 16-bit pixel is not 0: the low byte is a constant 0xFF luminance and the
            // high byte is the alpha, here 0.
            ASSERT_EQ(word, 0x00FF);
        }
        float width = 0.0f;
        float height = 0.0f;
        sprite.getSize(width, height, false);
        EXPECT_EQ(height, 32.0f) << "odd heights are stored one row taller";
    }

    GuiFontSprite wide;
    wide.prepare(10, 20, true, false, creatorMargins(0));
    const auto& normal = wide.layer(GuiFontSprite::kNormal);
    EXPECT_TRUE(normal.pixels16().empty());
    // The third argument of prepare moves the normal layer from 16-bit to 32-bit pixels, leaving
    // the other vector empty. These pixels are cleared to 0 because colour arrives with each blit.
    ASSERT_EQ(normal.pixels32().size(), std::size_t(20 + 8) * (32 + 4 + 10));
    for (std::uint32_t pixel : normal.pixels32()) {
        ASSERT_EQ(pixel, 0u);
    }
}

TEST(GlyphSprite, OrMergedAlpha)
{
    std::vector<std::uint8_t> strong = {0x80, 0x00};
    std::vector<std::uint8_t> weak = {0x40, 0x00};

    GuiFontSprite sprite;
    sprite.prepare(8, 8, false, false, creatorMargins(1));
    // The first two arguments add up to the column, so 2 + 1 here and 3 + 0 in the next call hit
    // the same pixel and their alphas must merge.
    sprite.blitNormal(2, 1, 0, bitmapOf(strong, 2, 1), 0u, 1.0f, 0, nullptr);
    sprite.blitNormal(3, 0, 0, bitmapOf(weak, 2, 1), 0u, 1.0f, 0, nullptr);
    sprite.blitOutline(3, 0, bitmapOf(strong, 2, 1), 1.0f, 0, nullptr);
    sprite.blitOutline(3, 0, bitmapOf(weak, 2, 1), 1.0f, 0, nullptr);

    // The glyphs go through the coverage curve (0x80 → 0xB4, 0x40 → 0x61),
    // the effects stay raw; zero coverage leaves an effect pixel untouched.
    const auto& normal = sprite.layer(GuiFontSprite::kNormal);
    // 0xB4 | 0x61 = 0xF5; a sum or a maximum would give another value. Text row 0 is image row 4
    // because half of the 8 margin rows lie above the text. The outline has 12 margin rows, hence
    // row 6 below.
    EXPECT_EQ(normal.pixels16()[indexOf(normal, 8, 32 + 3, 4)], 0xF5FF);
    EXPECT_EQ(normal.pixels16()[indexOf(normal, 8, 32 + 4, 4)], 0x00FF);
    const auto& outline = sprite.layer(GuiFontSprite::kOutline);
    EXPECT_EQ(outline.pixels16()[indexOf(outline, 8, 32 + 3, 6)], 0xC0FF);
    EXPECT_EQ(outline.pixels16()[indexOf(outline, 8, 32 + 4, 6)], 0x00FF);

    GuiFontSprite wide;
    wide.prepare(8, 8, true, false, creatorMargins(0));
    wide.blitNormal(3, 0, 0, bitmapOf(strong, 1, 1), 0x000102u, 1.0f, 0, nullptr);
    wide.blitNormal(3, 0, 0, bitmapOf(weak, 1, 1), 0x100000u, 1.0f, 0, nullptr);
    const auto& wideNormal = wide.layer(GuiFontSprite::kNormal);
    // The 32-bit image ORs colour and alpha alike: 0x000102 | 0x100000 = 0x100102, and 0x80 | 0x40
    // = 0xC0. The alpha is raw coverage here, as the curve would have given 0xF5.
    EXPECT_EQ(wideNormal.pixels32()[indexOf(wideNormal, 8, 32 + 3, 4)], 0xC0100102u);

    tvn::gui::GuiFontGlyphRecord record;
    // The record holds image coordinates, margins included: x is 32 + 5 + 2 and y is 4 + 3. Its
    // size stays that of the bitmap, with the scale kept beside it and not multiplied in.
    sprite.blitNormal(5, 2, 3, bitmapOf(strong, 2, 1), 0u, 1.5f, 1, &record);
    EXPECT_EQ(record.x, 32.0f + 7.0f);
    EXPECT_EQ(record.y, 3.0f + 4.0f);
    EXPECT_EQ(record.width, 2.0f);
    EXPECT_EQ(record.height, 1.0f);
    EXPECT_EQ(record.scale, 1.5f);
    EXPECT_EQ(record.line, 1);
    // The two earlier blits were recorded as well, although they passed no record pointer. Outline
    // blits do not count here.
    EXPECT_EQ(sprite.layer(GuiFontSprite::kNormal).glyphs().size(), 3u);
}

TEST(GlyphSprite, RowsOutsideTheImageAreSkipped)
{
    dravel::test::CapturingSink log;
    std::vector<std::uint8_t> column = {0xFF, 0xFF, 0xFF};

    GuiFontSprite sprite;
    // Image 46 × 28 words; the glyph's rows start 4 rows down.
    sprite.prepare(10, 20, false, true, creatorMargins(0));
    // Text row 22 is image row 26, so the three rows fall on 26, 27 and 28, and the image ends
    // with row 27. Row 2 would start at 28 × 46 + 32 = 1320 and end at 1321, past the 1288 words,
    // which are the numbers in the message.
    sprite.blitNormal(0, 0, 22, bitmapOf(column, 1, 3), 0u, 1.0f, 0, nullptr);
    const auto& normal = sprite.layer(GuiFontSprite::kNormal);
    EXPECT_EQ(normal.pixels16()[indexOf(normal, 10, 32, 27)], 0xFFFF) << "row 1 is the image's last row";
    EXPECT_TRUE(log.contains("フォント生成用バッファ計算が不正です。2/3 1321 > 1288 1320"));
    EXPECT_FALSE(log.contains("0/3")) << "rows inside are not logged";

    // Only the image's bounds count: one past the right margin is the next
    // row's first pixel.
    sprite.blitNormal(14, 0, 0, bitmapOf(column, 1, 1), 0u, 1.0f, 0, nullptr);
    EXPECT_EQ(normal.pixels16()[indexOf(normal, 10, 0, 5)], 0xFFFF);

    log.clear();
    // Reporting is still on for this sprite, so the empty log shows that a missing layer is left
    // before the bounds check, not that its message was suppressed.
    sprite.blitOutline(0, 0, bitmapOf(column, 1, 1), 1.0f, 0, nullptr);
    EXPECT_TRUE(log.texts().empty()) << "a layer without an image takes nothing";

    GuiFontSprite quiet;
    quiet.prepare(10, 20, false, false, creatorMargins(1));
    // Row -40 plus the 6 margin rows above the text is still negative, so the row is refused. The
    // same blit is repeated after a prepare that differs only in the reporting flag.
    quiet.blitOutline(0, -40, bitmapOf(column, 1, 1), 1.0f, 0, nullptr);
    EXPECT_TRUE(log.texts().empty()) << "reporting is off";
    quiet.prepare(10, 20, false, true, creatorMargins(1));
    quiet.blitOutline(0, -40, bitmapOf(column, 1, 1), 1.0f, 0, nullptr);
    EXPECT_TRUE(log.contains("影/アウトラインフォント生成用バッファ計算が不正です。0/1"));
}

TEST(GlyphSprite, BoxBlurSinglePixel)
{
    constexpr int kSide = 21;
    std::vector<std::uint16_t> image(kSide * kSide, 0x00FF);
    image[10 * kSide + 10] = 0xFFFF;

    // 255 / 11 truncates to 23 across, 23 / 11 to 2 down: an 11 × 11 square.
    const std::vector<std::uint16_t> blurred = tvn::gui::boxBlurLuminanceAlpha(image, kSide, kSide);
    ASSERT_EQ(blurred.size(), image.size());
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The window reaches 5 pixels to either side of the centre at 10, so the square covers
            // 5 to 15 and stays clear of the image's edges.
            const bool inside = x >= 5 && x <= 15 && y >= 5 && y <= 15;
            ASSERT_EQ(blurred[y * kSide + x], inside ? 0x02FF : 0x00FF) << x << "," << y;
        }
    }

    // A full row keeps 254 in the middle (11 × 23.18… summed in single
    // precision) and fades towards the edges, where outside pixels count 0.
    std::vector<std::uint16_t> bar(kSide * kSide, 0x00FF);
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            bar[y * kSide + x] = 0xFFFF;
        }
    }
    const std::vector<std::uint16_t> soft = tvn::gui::boxBlurLuminanceAlpha(bar, kSide, kSide);
    // The range leaves room for single-precision rounding, which may drop the truncated result by
    // one.
    EXPECT_GE(soft[10 * kSide + 10] >> 8, 253);
    // The corner loses window pixels in both directions, the middle of the left edge only across:
    // about 75 against about 139.
    EXPECT_LT(soft[0] >> 8, soft[10 * kSide] >> 8);
}

TEST(GlyphSprite, ScaledGlyphPushesLineAndNextLines)
{
    std::vector<std::uint8_t> ink(16 * 20, 0x10);
    GuiFontSprite sprite;
    sprite.prepare(200, 60, false, false, creatorMargins(0));
    sprite.blitNormal(0, 0, 0, bitmapOf(ink, 16, 20), 0u, 1.0f, 0, nullptr);
    sprite.blitNormal(16, 0, 0, bitmapOf(ink, 16, 20), 0u, 2.0f, 0, nullptr);
    sprite.blitNormal(32, 0, 0, bitmapOf(ink, 16, 20), 0u, 1.0f, 0, nullptr);
    sprite.blitNormal(0, 0, 30, bitmapOf(ink, 16, 20), 0u, 1.0f, 1, nullptr);
    sprite.finish(false);

    const auto& offsets = sprite.glyphOffsets();
    ASSERT_EQ(offsets.size(), 4u);
    const std::array<std::array<float, 2>, 4> expected = {{{0, 0}, {0, -20}, {16, 0}, {0, 20}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(offsets[i].dx, expected[i][0]) << i;
        EXPECT_EQ(offsets[i].dy, expected[i][1]) << i;
    }
}

TEST(GlyphSprite, SizesHalfSizeAndMeasured)
{
    GuiFontSprite half;
    half.prepare(100, 40, false, false, creatorMargins(2));
    // Finishing with true halves the stored text to 50 × 20, while getSize goes on reporting
    // full-size units. Its last argument adds 4 to both dimensions.
    half.finish(true);
    float width = 0.0f;
    float height = 0.0f;
    half.getSize(width, height, true);
    EXPECT_EQ(width, 104.0f);
    EXPECT_EQ(height, 44.0f);
    half.getSize(width, height, false);
    EXPECT_EQ(width, 100.0f);
    EXPECT_EQ(height, 40.0f);
    // The margins stay at full size around the halved text.
    const auto& outline = half.layer(GuiFontSprite::kOutline);
    EXPECT_EQ(outline.pixels16().size(), std::size_t(32 + 4 + 50) * (20 + 12));
    EXPECT_EQ(outline.format(), 5u);
    // The blur has no margin rows and so no image; 8 is the format that textureBytesPerPixel below
    // gives 0 bytes.
    EXPECT_EQ(half.layer(GuiFontSprite::kBlur).format(), 8u);

    GuiFontSprite measured;
    // A measured sprite never goes through prepare. getSize answers from the measurement plus the
    // extras, 30 + 2.5 wide, whereas getWidth and getHeight depend on the texture.
    measured.setMeasuredSize(30, 31, false, 2.5f, 1.0f);
    measured.getSize(width, height, false);
    EXPECT_EQ(width, 32.5f);
    EXPECT_EQ(height, 32.0f) << "31 + 1 extra, not rounded to even";
    EXPECT_FALSE(measured.isReady());
    EXPECT_EQ(measured.getWidth(), 0.0f);
    EXPECT_EQ(measured.getHeight(), 0.0f) << "no texture";
    measured.setLogicalHeight(33.5f);
    EXPECT_EQ(measured.getHeight(), 0.0f) << "the logical height only when asked for";
    measured.setUseLogicalHeight(true);
    EXPECT_EQ(measured.getHeight(), 33.5f);
    EXPECT_EQ(tvn::gui::textureBytesPerPixel(3), 3);
    EXPECT_EQ(tvn::gui::textureBytesPerPixel(8), 0);
}

// A sprite with `glyphs` records that is ready without GL: a text of width 0
// makes no images to upload.
void makeReadyWithGlyphs(GuiFontSprite& sprite, int glyphs)
{
    std::vector<std::uint8_t> ink = {0x40};
    sprite.prepare(0, 20, false, false, creatorMargins(0));
    for (int i = 0; i < glyphs; ++i) {
        // Each blit still adds a glyph record although there is no image to write into, and the
        // reveal counts those records.
        sprite.blitNormal(i * 2, 0, 0, bitmapOf(ink, 1, 1), 0u, 1.0f, 0, nullptr);
    }
    sprite.finish(false);
    sprite.createTextures();
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(sprite.isReady());
}

TEST(GlyphSprite, RevealTwoOfThree)
{
    GuiFontSprite sprite;
    makeReadyWithGlyphs(sprite, 3);
    EXPECT_TRUE(sprite.isRevealFinished()) << "not revealing";
    sprite.startReveal();
    // Time passed before an interval is set is not saved up, otherwise this whole second would end
    // the reveal at the next update.
    sprite.updateReveal(1.0f);
    EXPECT_EQ(sprite.getRevealCount(), 0) << "no interval set yet";
    sprite.setRevealInterval(0.1f);
    sprite.updateReveal(0.25f);
    EXPECT_EQ(sprite.getRevealCount(), 2);
    EXPECT_FALSE(sprite.isRevealFinished());
    // 0.35 seconds make three steps for three glyphs. The third step ends the reveal but leaves
    // the count at 2.
    sprite.updateReveal(0.1f);
    EXPECT_TRUE(sprite.isRevealFinished());
    EXPECT_EQ(sprite.getRevealCount(), 2);

    // finishReveal ends a running reveal at once.
    sprite.setRevealInterval(0.1f);
    sprite.updateReveal(0.05f);
    EXPECT_FALSE(sprite.isRevealFinished());
    sprite.finishReveal();
    EXPECT_TRUE(sprite.isRevealFinished());
    EXPECT_EQ(sprite.getRevealCount(), 2);
}

TEST(GlyphSprite, RevealEndsWithoutIntervalOrGlyphs)
{
    struct Case {
        int glyphs;
        float interval;
    };
    // An interval set to 0 or below ends the reveal at the first update, unlike one that was never
    // set, which waits. The update of 0.01 is shorter than the 0.1 interval, so the last case ends
    // for want of glyphs and not because time ran out.
    for (const Case c : {Case{3, 0.0f}, Case{3, -1.0f}, Case{0, 0.1f}}) {
        SCOPED_TRACE(c.glyphs);
        GuiFontSprite sprite;
        makeReadyWithGlyphs(sprite, c.glyphs);
        sprite.startReveal();
        sprite.setRevealInterval(c.interval);
        sprite.updateReveal(0.01f);
        EXPECT_TRUE(sprite.isRevealFinished());
    }
}

} // namespace glyph_sprite_test
