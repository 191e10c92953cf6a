// The KAG text layer without fonts or GL: metrics per window size, font
// sets per text mode, placement from the configuration, lines and the span
// states that rebuild a page after a jump.
#include <algorithm>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "ScopedLanguage.h"
#include "../TextLayerFixture.h"
#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace kag_text_layer_test {

namespace krkrz = mirel::app::krkrz;
using krkrz::KAGTextConfig;
using krkrz::KAGTextLayer;
using mirel::app::text::TextGlyphEntry;

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kChinese = 9;

using kag_text_layer_fixture::TextLayer;

// Glyphs of the fixture's metrics that carry a quad centred on the glyph,
// so the layer builds their vertices.
class QuadGlyphTextLayer : public kag_text_layer_fixture::FixedTextLayer {
protected:
    GlyphPtr textFontGlyph(char16_t code) override
    {
        GlyphPtr glyph = FixedTextLayer::textFontGlyph(code);
        glyph->mesh = std::make_shared<krkrz::GlyphComponentMesh>(1280, 720);
        glyph->mesh->buildPlainQuad({0.0f, 0.0f, 30.0f, 30.0f, 256.0f, 256.0f, 1.0f});
        return glyph;
    }
};

TEST_F(TextLayer, MetricsAt1280And1920)
{
    struct Case {
        std::int32_t width;
        std::int32_t height;
        float textPx;
        std::int32_t lineHeight;
        std::int32_t rubyPx;
    };
    const Case cases[] = {{1280, 720, 30.0f, 45, 14}, {1920, 1080, 45.0f, 67, 21}};
    const dravel::test::ScopedLanguage japanese(kJapanese);
    for (const auto& c : cases) {
        krkrz::Renderer::setWindowSize(c.width, c.height);
        KAGTextLayer layer;
        EXPECT_FLOAT_EQ(layer.layout().textPx, c.textPx) << c.width;
        EXPECT_EQ(layer.layout().lineHeight, c.lineHeight);
        EXPECT_EQ(layer.rubyPx(), c.rubyPx);
        EXPECT_EQ(layer.layout().screenWidth, c.width);
        ASSERT_NE(layer.textFont(), nullptr);
        EXPECT_EQ(layer.textFont()->pixelSize(), static_cast<std::int32_t>(c.textPx));
        EXPECT_EQ(layer.specialFont()->fileName(), "zym_ori.ttf");
        EXPECT_EQ(layer.rubyFont()->pixelSize(), c.rubyPx);
    }
}

TEST_F(TextLayer, RenderSizeRescalesMetricsAndFonts)
{
    // A layer made for 1280 x 720 and given a 1920 x 1080 render size
    // measures as one made for the larger window.
    const dravel::test::ScopedLanguage japanese(kJapanese);
    krkrz::Renderer::setWindowSize(1280, 720);
    KAGTextLayer layer;
    layer.setRenderSize(1920, 1080);
    layer.recalcTextMetrics();
    EXPECT_FLOAT_EQ(layer.layout().textPx, 45.0f);
    EXPECT_EQ(layer.layout().lineHeight, 67);
    EXPECT_EQ(layer.rubyPx(), 21);
    EXPECT_EQ(layer.screenHeight(), 1080);
    ASSERT_NE(layer.textFont(), nullptr);
    EXPECT_EQ(layer.textFont()->pixelSize(), 45);
}

TEST_F(TextLayer, TextScaleHoldsOverFontSetsUntilTheDefaultStyle)
{
    const dravel::test::ScopedLanguage japanese(kJapanese);
    KAGTextLayer layer;
    layer.setTextScale(40, 18);
    EXPECT_FLOAT_EQ(layer.layout().textPx, 40.0f);
    EXPECT_EQ(layer.rubyPx(), 18);
    EXPECT_EQ(layer.topMargin(), 20);
    EXPECT_EQ(layer.leftMargin(), 110);
    EXPECT_EQ(layer.textFont()->pixelSize(), 40);
    EXPECT_EQ(layer.rubyFont()->pixelSize(), 18);
    layer.selectFontSet(0);
    EXPECT_FLOAT_EQ(layer.layout().textPx, 40.0f);

    layer.resetToDefaultStyle();
    EXPECT_FLOAT_EQ(layer.layout().textPx, 30.0f);
    EXPECT_EQ(layer.textFont()->pixelSize(), 30);
    EXPECT_EQ(layer.rubyFont()->pixelSize(), 14);
    // The 16:9 scenario window of the configuration again.
    EXPECT_EQ(layer.leftMargin(), 280);
    EXPECT_EQ(layer.layout().lineWidthChars, 28);
}

TEST_F(TextLayer, TextModeSelectsFontSetAndWindow)
{
    struct Case {
        std::int32_t language;
        std::int32_t mode;
        std::int32_t fontSet;
        bool ownTextFont; // the set has a text font of its own
        std::int32_t windowTop;
        bool notBonus;
    };
    const Case cases[] = {
        {kJapanese, KAGTextLayer::kInterludeMode, 2, true, 0, true},
        {kJapanese, KAGTextLayer::kBonusMode, 1, true, 350, false},
        {kJapanese, KAGTextLayer::kShrineMode, 0, false, 380, true},
        // Same sizes and no file of its own: set 1 falls back to set 0.
        {kChinese, KAGTextLayer::kBonusMode, 1, false, 350, false},
    };
    for (const auto& c : cases) {
        const dravel::test::ScopedLanguage language(c.language);
        KAGTextLayer layer;
        const auto mainFont = layer.textFont();
        layer.setTextMode(c.mode);
        layer.syncFontMode();
        EXPECT_EQ(layer.fontSet(), c.fontSet) << c.mode;
        EXPECT_EQ(layer.textFont() != mainFont, c.ownTextFont) << c.language << " " << c.mode;
        EXPECT_EQ(layer.windowTop(), c.windowTop);
        EXPECT_FLOAT_EQ(layer.layout().penY, static_cast<float>(c.windowTop));
        EXPECT_EQ(layer.notBonusMode(), c.notBonus);
    }
}

TEST_F(TextLayer, NewLineMovesThePenAndRecordsTheSpan)
{
    KAGTextLayer layer;
    auto& pen = layer.layout();
    pen.penX = 300.0f;
    pen.charsOnLine = 12;
    pen.atLineHead = false;
    layer.setDryRun(true);
    layer.newLine(7, true);
    EXPECT_FLOAT_EQ(pen.penX, 0.0f);
    EXPECT_FLOAT_EQ(pen.penY, 45.0f);
    EXPECT_EQ(pen.charsOnLine, 0);
    EXPECT_TRUE(pen.atLineHead);
    EXPECT_FALSE(layer.dryRun());
    ASSERT_EQ(layer.spanStates().size(), 1u);
    EXPECT_FLOAT_EQ(layer.spanStates()[0].penY, 45.0f);

    // Another line of the same span overwrites its state.
    pen.glyphScale = 2.0f;
    layer.newLine(7, false);
    EXPECT_FLOAT_EQ(pen.penY, 45.0f + 30.0f + 45.0f);
    ASSERT_EQ(layer.spanStates().size(), 1u);
    EXPECT_FLOAT_EQ(layer.spanStates()[0].penY, 120.0f);

    layer.setMeasuring(true);
    layer.newLine(8, false);
    EXPECT_EQ(layer.measuredText(), (std::vector<char16_t>{u'\u3000', u'\n'}));
    EXPECT_FLOAT_EQ(pen.penY, 120.0f);

    layer.setMeasuring(false);
    pen.noWrap = true;
    layer.newLine(8, false);
    EXPECT_FLOAT_EQ(pen.penY, 120.0f);
    EXPECT_EQ(layer.spanStates().size(), 1u);
}

TEST_F(TextLayer, RewindKeepsLeadingSpans)
{
    KAGTextLayer layer;
    auto& pen = layer.layout();
    // Five spans, each adding two base glyphs and one ruby glyph.
    for (std::uint64_t span = 1; span <= 5; ++span) {
        pen.penX = static_cast<float>(span * 10);
        pen.penY = static_cast<float>(span * 100);
        pen.baseCount = static_cast<std::int32_t>(span * 2);
        pen.rubyCount = static_cast<std::int32_t>(span);
        pen.pageRubyCount = static_cast<std::int32_t>(span);
        layer.recordSpanState(span);
    }
    layer.displayedEntries().resize(15);
    layer.displayedEntries()[8].level = 1234;

    pen.italic = true;
    pen.colour = 0x0000ff;
    const std::set<std::uint64_t> firstThree = {1, 2, 3, 5};
    layer.rewindTo(&firstThree);
    EXPECT_EQ(layer.spanStates().size(), 3u);
    EXPECT_FLOAT_EQ(pen.penX, 30.0f);
    EXPECT_FLOAT_EQ(pen.penY, 300.0f);
    EXPECT_EQ(pen.baseCount, 6);
    EXPECT_EQ(pen.rubyCount, 3);
    ASSERT_EQ(layer.displayedEntries().size(), 9u);
    EXPECT_EQ(layer.workingEntries().size(), 9u);
    EXPECT_EQ(layer.workingEntries()[8].level, 1234u);
    EXPECT_TRUE(pen.atLineHead);
    EXPECT_FALSE(pen.italic);
    EXPECT_EQ(pen.colour, 0xffffffu);

    // Without the first span the page starts over at the window corner.
    const std::set<std::uint64_t> later = {2, 3};
    layer.rewindTo(&later);
    EXPECT_TRUE(layer.spanStates().empty());
    EXPECT_TRUE(layer.displayedEntries().empty());
    EXPECT_FLOAT_EQ(pen.penX, static_cast<float>(layer.windowLeft()));
    EXPECT_FLOAT_EQ(pen.penY, static_cast<float>(layer.windowTop()));
}

TEST_F(TextLayer, EntryListsFadeLevelAndLastShownGlyph)
{
    KAGTextLayer layer;
    EXPECT_EQ(layer.findLastShownGlyph(), nullptr);
    EXPECT_EQ(layer.getFadeLevel(), 105000);
    layer.setBlinkOn(false);
    EXPECT_EQ(layer.getFadeLevel(), 255000);

    struct Case {
        std::uint32_t level;
        std::uint8_t flags;
        bool found;
    };
    const Case cases[] = {{255000, 0, true}, {254999, 0, false}, {0, TextGlyphEntry::kPreShown, true}};
    for (const auto& c : cases) {
        auto& entries = layer.workingEntries();
        entries.assign(2, TextGlyphEntry{});
        entries[0].level = c.level;
        entries[0].flags = c.flags;
        entries[1].flags = TextGlyphEntry::kRuby; // ruby entries are passed over
        layer.restoreEntries();
        EXPECT_EQ(layer.findLastShownGlyph() != nullptr, c.found) << c.level;
    }

    layer.setCurrentEntry({42, 0});
    layer.restoreEntries();
    EXPECT_FALSE(layer.hasCurrentEntry());
    EXPECT_EQ(layer.spanStates().back().span, 42u);
    layer.displayedEntries().clear();
    layer.keepEntries();
    EXPECT_TRUE(layer.workingEntries().empty());

    layer.layout().pageNumber = 4;
    layer.startNewPage();
    EXPECT_EQ(layer.layout().pageNumber, 5);
    layer.setMeasuring(true);
    layer.startNewPage();
    EXPECT_EQ(layer.layout().pageNumber, 5);
}

// The window's corner and margin place the text once, scaled from design
// pixels (1920 x 1080) to the target: the first glyph's box starts at the
// window's left plus the margin, and its line at the top plus the margin.
TEST_F(TextLayer, WindowOffsetAppliedOnce)
{
    const dravel::test::ScopedLanguage language(kJapanese);
    krkrz::Kag::setTextConfig(KAGTextConfig::parse(R"({"jp": {"scenario_window":
        {"top_px": 500, "left_px": 40, "topMargin_px": 30, "leftMargin_px": 50}}})"));
    struct Case {
        std::int32_t width;
        std::int32_t height;
    };
    for (const Case c : {Case{1920, 1080}, Case{960, 540}}) {
        krkrz::Renderer::setWindowSize(c.width, c.height);
        QuadGlyphTextLayer layer;
        layer.addText(host_, "H", 255);
        ASSERT_EQ(layer.displayedEntries().size(), 1u);
        layer.clearDrawLists();
        layer.updateGlyphs(0, 1);
        const auto& vertices = layer.glyphMesh().vertices();
        ASSERT_FALSE(vertices.empty());
        float left = vertices.front().x;
        float right = left;
        float top = vertices.front().y;
        float bottom = top;
        for (const krkrz::MeshVertex& vertex : vertices) {
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::max(top, vertex.y);
            bottom = std::min(bottom, vertex.y);
        }
        // Clip space to target pixels, y downwards.
        const auto w = static_cast<float>(c.width);
        const auto h = static_cast<float>(c.height);
        const float centreX = ((left + right) / 2.0f + 1.0f) * w / 2.0f;
        const float centreY = (1.0f - (top + bottom) / 2.0f) * h / 2.0f;
        const float scale = w / 1920.0f;
        // The 30-pixel glyph stands on the first line's baseline, a line
        // height below the text's top.
        const auto lineHeight = static_cast<float>(layer.layout().lineHeight);
        EXPECT_NEAR(centreX, (40.0f + 50.0f) * scale + 15.0f, 0.5f) << c.width;
        EXPECT_NEAR(centreY, (500.0f + 30.0f) * scale + lineHeight - 15.0f, 0.5f) << c.width;
    }
}

} // namespace kag_text_layer_test
