// Drawing a measured text into a sprite's layers with DejaVu Sans: colour
// codes, per-character offsets, spacing, effects by radius and ruby blocks.
// The layouts are written out by hand so each case shows what drawing does
// with what it is given; no GUI system exists, so no texture is made and the
// layer images stay readable.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "tvn/gui/FontContext.h"
#include "../../../tvngui/src/text/FontRequest.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "../../../tvngui/src/text/TextImageLayout.h"

#include "../../../tvngui/src/text/TextGlyphDrawer.h"
#include "../../../tvngui/src/text/TextImageDraw.h"

namespace text_image_draw_test {

using tvn::gui::FontContext;
using tvn::gui::FontMeasures;
using tvn::gui::FontParam;
using tvn::gui::FontRequest;
using tvn::gui::GuiFontCreator;
using tvn::gui::GuiFontGlyphRecord;
using tvn::gui::GuiFontSprite;
using tvn::gui::TextLayout;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::int32_t kImageWidth = 160;
constexpr std::int32_t kImageHeight = 30;

class TextImageDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        creator_.initialize();
        ASSERT_TRUE(creator_.loadFont(orlet::OlQID("main"), kDejaVu));
        measures_.fontHeight = 24;
        measures_.maxAdvance = 20;
        measures_.mainBaseline = 19;
        measures_.subBaseline = 19;
    }

    // A display request of 20 px DejaVu Sans with a new sprite.
    FontRequest request(std::uint32_t flags = 0) const
    {
        FontRequest made;
        made.style.font = orlet::OlQID("main");
        made.style.pixelSize = 20;
        made.style.flags = flags;
        made.sprite = orlet::dw::OlRefPtr<GuiFontSprite>(new GuiFontSprite);
        return made;
    }

    // Draws `text` as one line at (0, 0).
    void draw(const FontRequest& made, const std::u16string& text)
    {
        TextLayout layout;
        layout.lines.push_back({static_cast<std::int32_t>(text.size()), 0, 0, kImageWidth, kImageHeight, kImageHeight});
        layout.imageWidth = kImageWidth;
        layout.imageHeight = kImageHeight;
        FontContext context(creator_, made.style);
        tvn::gui::drawTextImage(context, made, measures_, text, layout);
    }

    static const std::vector<GuiFontGlyphRecord>& glyphs(const FontRequest& made,
                                                         GuiFontSprite::Layer layer = GuiFontSprite::kNormal)
    {
        return made.sprite->layer(layer).glyphs();
    }

    GuiFontCreator creator_{1};
    FontMeasures measures_;
};

// The colours (low 24 bits) ORed into a wide glyph layer inside a record's
// rectangle, over the pixels the glyph covers.
std::uint32_t colourUnder(const GuiFontSprite& sprite, const GuiFontGlyphRecord& record)
{
    const auto& layer = sprite.layer(GuiFontSprite::kNormal);
    const std::int32_t stride = layer.padLeft() + layer.padRight() + kImageWidth;
    std::uint32_t colour = 0;
    for (int y = int(record.y); y < int(record.y + record.height); ++y) {
        for (int x = int(record.x); x < int(record.x + record.width); ++x) {
            const std::uint32_t pixel = layer.pixels32().at(std::size_t(y) * stride + x);
            if ((pixel >> 24) != 0) {
                colour |= pixel & 0xFFFFFF;
            }
        }
    }
    return colour;
}

TEST(TextColourDigits, HexDigitsWithOthersCountingAsF)
{
    struct Case {
        std::u16string digits;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {u"FF0000", 0x0000FF}, {u"00ff00", 0x00FF00}, {u"0000FF", 0xFF0000},
        {u"zz00x0", 0xF000FF}, {u"12", 0xFFFF12}, // cut by the end of the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tvn::gui::parseColourDigits(c.digits), c.colour) << std::string(c.digits.begin(), c.digits.end());
    }
}

TEST_F(TextImageDraw, CodeThreeRestoresFirstColour)
{
    const FontRequest made = request(tvn::gui::textflag::kWideNormal);
    // Colours are R + 256 G + 65536 B; code 3 goes back to the first code's
    // colour, not to the one before the current.
    draw(made, u"\002FF0000I\00200FF00I\0020000FFI\003I");
    const auto& records = glyphs(made);
    ASSERT_EQ(records.size(), 4u);
    const std::uint32_t expected[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(colourUnder(*made.sprite, records[i]), expected[i]) << "glyph " << i;
    }

    const FontRequest plain = request(tvn::gui::textflag::kWideNormal);
    draw(plain, u"\003I");
    ASSERT_EQ(glyphs(plain).size(), 1u);
    EXPECT_EQ(colourUnder(*plain.sprite, glyphs(plain)[0]), 0xFFFFFFu) << "white before any colour code";
}

TEST_F(TextImageDraw, CodeParamMovesGlyphOnly)
{
    const FontRequest plain = request();
    draw(plain, u"AB");
    FontParam param;
    param.codes['A'] = {0.5f, 0.25f};
    FontRequest moved = request();
    moved.mainParam = &param;
    draw(moved, u"AB");
    ASSERT_EQ(glyphs(plain).size(), 2u);
    ASSERT_EQ(glyphs(moved).size(), 2u);
    // 0.5 × the maximum advance 20 across, 0.25 × the font height 24 down.
    EXPECT_EQ(glyphs(moved)[0].x, glyphs(plain)[0].x + 10.0f);
    EXPECT_EQ(glyphs(moved)[0].y, glyphs(plain)[0].y + 6.0f);
    EXPECT_EQ(glyphs(moved)[1].x, glyphs(plain)[1].x) << "the pen does not move";
    EXPECT_EQ(glyphs(moved)[1].y, glyphs(plain)[1].y);
}

TEST_F(TextImageDraw, RubySpaceLowersGlyphsAndEffects)
{
    measures_.rubyHeight = 10.5f;
    FontRequest plain = request();
    plain.style.outline = 1;
    draw(plain, u"A");
    FontRequest spaced = request(tvn::gui::textflag::kRubySpace);
    spaced.style.outline = 1;
    draw(spaced, u"A");
    for (GuiFontSprite::Layer layer : {GuiFontSprite::kNormal, GuiFontSprite::kOutline}) {
        ASSERT_EQ(glyphs(spaced, layer).size(), 1u);
        EXPECT_EQ(glyphs(spaced, layer)[0].y, glyphs(plain, layer)[0].y + 10.0f) << "layer " << layer;
        EXPECT_EQ(glyphs(spaced, layer)[0].x, glyphs(plain, layer)[0].x) << "layer " << layer;
    }
}

TEST_F(TextImageDraw, SpacingEndsWithCodeTwentyTwo)
{
    const FontRequest plain = request();
    draw(plain, u"IIII");
    const FontRequest spaced = request();
    draw(spaced, u"\0251\025II\026II");
    ASSERT_EQ(glyphs(plain).size(), 4u);
    ASSERT_EQ(glyphs(spaced).size(), 4u);
    // Each spaced glyph advances one maximum advance more; after code 22
    // the advances are the glyph's own again.
    const float shifts[] = {0.0f, 20.0f, 40.0f, 40.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glyphs(spaced)[i].x - glyphs(plain)[i].x, shifts[i]) << "glyph " << i;
    }
}

TEST_F(TextImageDraw, ScaleCodeScalesTheGlyphsAfterIt)
{
    struct Case {
        std::u16string text;
        float scale;
    };
    const Case cases[] = {
        {u"\0041.5\004I", 1.5f},
        {u"\0042\004\005I", 1.0f}, // code 5 ends the scale
        {u"\004abc\004I", 1.0f},   // no number: no scale, not an invisible glyph
    };
    for (const Case& c : cases) {
        const FontRequest made = request();
        draw(made, c.text);
        ASSERT_EQ(glyphs(made).size(), 1u) << "case " << &c - cases;
        EXPECT_EQ(glyphs(made)[0].scale, c.scale) << "case " << &c - cases;
    }
}

TEST_F(TextImageDraw, EffectsOnlyWithRadiusAboveZero)
{
    FontRequest made = request();
    made.style.outline = 2;
    made.style.outlineBack = 1;
    draw(made, u"AB");
    ASSERT_EQ(glyphs(made).size(), 2u);
    EXPECT_EQ(glyphs(made, GuiFontSprite::kOutline).size(), 2u);
    EXPECT_EQ(glyphs(made, GuiFontSprite::kOutlineBack).size(), 2u);
    for (GuiFontSprite::Layer off : {GuiFontSprite::kOutlineMiddle, GuiFontSprite::kDropShadow, GuiFontSprite::kBlur}) {
        EXPECT_TRUE(glyphs(made, off).empty()) << "layer " << off;
        EXPECT_EQ(made.sprite->layer(off).padHeight(), 0) << "layer " << off;
    }
    // An outline of radius 2 reaches 2 pixels left of its glyph, both in a
    // layer with a 32-pixel left margin.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(glyphs(made, GuiFontSprite::kOutline)[i].x, glyphs(made)[i].x - 2.0f, 1.0f);
    }
    EXPECT_EQ(made.sprite->layer(GuiFontSprite::kOutline).padHeight(), 12);
    EXPECT_EQ(made.sprite->layer(GuiFontSprite::kNormal).padHeight(), 8);
}

TEST_F(TextImageDraw, RubyBlockCollectsBaseAndRubyGlyphs)
{
    FontRequest made = request();
    made.style.outline = 2;
    // What measuring leaves for the ruby text "abcd": one slot per glyph.
    tvn::gui::Ruby& ruby = made.sprite->ruby();
    for (char16_t c : std::u16string(u"abcd")) {
        ruby.addAnchor({c, ruby.getWidth(), 12, 0});
        ruby.addAdvance(12 + tvn::gui::kRubySlotSpacing);
        ruby.growHeight(20);
    }
    // Per-glyph ruby over "XYZ" after a plain "I", twice over the same text so
    // the second block shows the collections start empty.
    draw(made, u"I\023ab\023XY\022\021cd\021Z\024");
    const auto& entries = ruby.getEntries();
    ASSERT_EQ(entries.size(), 2u);
    const auto& first = entries[0];
    EXPECT_TRUE(first.perGlyph_);
    EXPECT_FALSE(entries[1].perGlyph_);
    ASSERT_EQ(first.baseGlyphs_.size(), 2u);
    ASSERT_EQ(first.quads_.size(), 2u);
    EXPECT_EQ(first.outlineQuads_.size(), 2u);
    EXPECT_TRUE(first.dropShadowQuads_.empty());
    const auto& records = glyphs(made);
    ASSERT_EQ(records.size(), 4u) << "ruby text is not drawn into the glyph layer";
    EXPECT_EQ(first.baseGlyphs_[0].x, records[1].x);
    EXPECT_EQ(first.baseGlyphs_[1].x, records[2].x);
    // Running x: the advance of "I" before the first base glyph.
    EXPECT_GT(first.basePenX_[0], 0);
    EXPECT_EQ(first.startPenX_, first.basePenX_[0]);
    EXPECT_GT(first.basePenX_[1], first.basePenX_[0]);
    EXPECT_EQ(first.baseLineY_, (std::vector<std::int32_t>{0, 0}));
    // The ruby glyphs take their anchors' slots in order.
    EXPECT_EQ(first.quads_[0].penX, 0.0f);
    EXPECT_EQ(first.quads_[1].penX, 22.0f);
    EXPECT_EQ(first.quads_[1].advance, 12.0f);
    const auto& second = entries[1];
    EXPECT_EQ(second.baseGlyphs_.size(), 1u);
    ASSERT_EQ(second.quads_.size(), 2u);
    EXPECT_EQ(second.quads_[0].penX, 44.0f);
    EXPECT_EQ(second.startPenX_, second.basePenX_[0]);
}

TEST_F(TextImageDraw, UnterminatedCodesAndBlocksStayInsideTheText)
{
    // A code cut by the end of the text takes what is left as its digits;
    // a block never closed adds no ruby entry. Reads past the end would
    // show under the address sanitizer.
    struct Case {
        std::u16string text;
        std::size_t glyphs;
    };
    const Case cases[] = {
        {u"A\00212", 1}, {u"A\0041.5", 1}, {u"A\025", 1}, {u"\021ab\021c", 1}, {u"\023", 0},
    };
    for (const Case& c : cases) {
        const FontRequest made = request();
        draw(made, c.text);
        EXPECT_EQ(glyphs(made).size(), c.glyphs) << "case " << &c - cases;
        EXPECT_TRUE(made.sprite->ruby().getEntries().empty()) << "case " << &c - cases;
    }
}

} // namespace text_image_draw_test
