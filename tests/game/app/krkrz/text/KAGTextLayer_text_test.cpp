// Adding text and special glyphs to the KAG text layer, on glyphs of fixed
// metrics (every glyph 30 pixels, no fonts or GL), and the vertex
// corrections of the special glyphs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TextLayerFixture.h"
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace kag_text_layer_text_test {

namespace krkrz = mirel::app::krkrz;
namespace special = mirel::app::krkrz::SpecialGlyphs;
using krkrz::KAGTextLayer;
using krkrz::MeshVertex;
using mirel::app::text::TextGlyph;
using mirel::app::text::TextHost;

using kag_text_layer_fixture::FixedTextLayer;
using kag_text_layer_fixture::kUndrawable;
using kag_text_layer_fixture::TextLayer;

TEST_F(TextLayer, AddTextLaysOutTheRunAndRecordsItsSpan)
{
    layer_->addText(host_, "", 255);
    EXPECT_TRUE(layer_->displayedEntries().empty());
    EXPECT_TRUE(layer_->spanStates().empty());

    layer_->addText(host_, "abc", 255);
    ASSERT_EQ(layer_->displayedEntries().size(), 3u);
    EXPECT_EQ(layer_->pageText(), (std::vector<char16_t>{u'a', u'b', u'c'}));
    EXPECT_EQ(layer_->layout().addedCount, 3);
    EXPECT_FLOAT_EQ(layer_->layout().penX, 90.0f);
    ASSERT_EQ(layer_->spanStates().size(), 1u);
    EXPECT_EQ(layer_->spanStates()[0].span, 7u);
    EXPECT_EQ(layer_->spanStates()[0].baseCount, 3);

    // A pending clear rewinds the page first.
    layer_->setClearPending(true);
    layer_->addText({8, false, 0}, "d", 255);
    EXPECT_EQ(layer_->displayedEntries().size(), 1u);
    EXPECT_FALSE(layer_->clearPending());
}

TEST_F(TextLayer, DryRunMovesPenOnly)
{
    layer_->addText(host_, "ab", 255);
    layer_->setDryRun(true);
    layer_->addText({8, false, 0}, "cd", 255);
    EXPECT_EQ(layer_->displayedEntries().size(), 2u);
    EXPECT_EQ(layer_->workingEntries().size(), 2u);
    EXPECT_EQ(layer_->layout().baseCount, 2);
    EXPECT_EQ(layer_->layout().addedCount, 2);
    EXPECT_FLOAT_EQ(layer_->layout().penX, 120.0f);

    layer_->putChar(host_, 0x2014, 2);
    EXPECT_EQ(layer_->displayedEntries().size(), 2u);
    EXPECT_EQ(layer_->layout().baseCount, 2);
    EXPECT_FLOAT_EQ(layer_->layout().penX, 120.0f + 64.0f);
}

TEST_F(TextLayer, PutCharPageTextAndGlyphs)
{
    struct Case {
        char16_t code;
        std::int32_t n;
        std::vector<char16_t> page;
        char16_t glyph; // 0: none drawn
        std::int32_t repeat;
    };
    const std::vector<char16_t> dashes255(28, 0x21B4);
    std::vector<char16_t> clamped = dashes255;
    clamped.push_back(0x21AE);
    const Case cases[] = {
        {0x2014, 12, {0x21B4, 0x21AE}, 0x21AC, 12},
        {0x2014, 18, {0x21B4, 0x21B4}, 0x21AC, 18},
        {0x2014, 5, {0x21B0}, 0x21AC, 5},
        {0x25A0, 12, {0x21AB, 0x21A5}, 0x21A0, 12},
        {0x25A0, 1, {0x21A0}, 0x21A0, 1},
        {0x25A0, 4, {0x21A6}, 0x21A0, 4},
        {0x25A0, 10, {0x21AB}, 0x21A0, 10},
        {0x266A, 1, {0x266A}, 0x21E5, 1},
        // The count the builder keeps in a byte: larger ones are clamped.
        {0x2014, 1000000, clamped, 0x21AC, 255},
        {0x2014, 0, {}, 0, 0},
        {0x2014, -3, {}, 0, 0},
        {kUndrawable, 1, {kUndrawable}, 0, 0},
    };
    for (const auto& c : cases) {
        const std::size_t before = layer_->displayedEntries().size();
        EXPECT_EQ(pageTextOf(c.code, c.n), c.page) << std::hex << static_cast<int>(c.code) << " x" << std::dec << c.n;
        if (c.glyph == 0) {
            EXPECT_EQ(layer_->displayedEntries().size(), before);
        } else {
            ASSERT_EQ(layer_->displayedEntries().size(), before + 1);
            const auto& glyph = *layer_->displayedEntries().back().glyph;
            EXPECT_EQ(static_cast<int>(glyph.code), static_cast<int>(c.glyph));
            EXPECT_EQ(glyph.repeat, c.repeat);
        }
    }
}

TEST_F(TextLayer, PutCharIsTestedBeforeItIsCountedAndSpacesDashes)
{
    struct Case {
        std::int32_t n;
        bool breaks;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SetUp();
        auto& pen = layer_->layout();
        pen.lineWidthChars = 28;
        pen.charsOnLine = 27;
        pen.penX = 500.0f;
        layer_->putChar(host_, 0x25A0, c.n);
        EXPECT_EQ(pen.penY > 0.0f, c.breaks) << c.n;
        EXPECT_EQ(pen.charsOnLine, c.breaks ? c.n : 27 + c.n);
    }

    SetUp();
    auto& pen = layer_->layout();
    pen.tracking = 0.1f; // 3 pixels at 30
    layer_->putChar(host_, 0x2014, 3);
    // (30 + 2) x 3, then 3 x 3 pixels of spacing at the dash factor 0.8.
    EXPECT_FLOAT_EQ(pen.penX, 96.0f + 9.0f * 0.8f);
    EXPECT_FALSE(pen.atLineHead);

    // Measuring: page codes go to the measured text; a full line breaks.
    pen.lineWidthChars = 4;
    layer_->setMeasuring(true);
    layer_->putChar(host_, 0x25A0, 4);
    EXPECT_EQ(layer_->measuredText(), (std::vector<char16_t>{0x21A6, 0x3000, u'\n'}));
    EXPECT_EQ(layer_->measuredChars(), 0);
    // A dash may not start a line: it stays on the full line.
    layer_->putChar(host_, 0x2014, 4);
    EXPECT_EQ(layer_->measuredText().size(), 4u);
    EXPECT_EQ(layer_->measuredChars(), 4);
}

std::vector<MeshVertex> quad(float left, float bottom, float right, float top)
{
    std::vector<MeshVertex> vertices(4);
    vertices[0].x = left;
    vertices[0].y = top;
    vertices[1].x = left;
    vertices[1].y = bottom;
    vertices[2].x = right;
    vertices[2].y = top;
    vertices[3].x = right;
    vertices[3].y = bottom;
    return vertices;
}

TEST(SpecialGlyphs, TablesAndVertexCorrections)
{
    EXPECT_FLOAT_EQ(special::dashAdvanceFactor(7), 0.72f);
    EXPECT_FLOAT_EQ(special::dashAdvanceFactor(26), 1.0f);
    EXPECT_FLOAT_EQ(special::spacingFactor(special::index(0x21BD)), 1.25f);
    EXPECT_FLOAT_EQ(special::squeeze(17), 0.16f);
    EXPECT_FLOAT_EQ(special::boxSqueeze(12), 0.1f);
    EXPECT_FLOAT_EQ(special::dashRightFactor(3, true), 1.032f);
    EXPECT_FLOAT_EQ(special::dashRightFactor(3, false), 1.05f);
    EXPECT_EQ(special::index(0x2603), 3);

    // Box squeeze 0.16: x scaled by 1.08 about the centre, then shifted back
    // so the first vertex keeps its x.
    auto box = quad(-1.0f, -1.0f, 1.0f, 1.0f);
    special::applyShape(box, special::kBox, 1, 0, 0);
    EXPECT_FLOAT_EQ(box[0].x, -1.0f);
    EXPECT_FLOAT_EQ(box[2].x, -1.0f + 2.16f);
    EXPECT_FLOAT_EQ(box[0].y, 1.0f);

    // Dash of 3 in jp scenario text: y squeezed to 0.56, right side 1.05,
    // left side 1.1; other languages move the right side only.
    auto dash = quad(-1.0f, -1.0f, 1.0f, 1.0f);
    special::applyShape(dash, special::kDash, 3, 0, 0);
    EXPECT_FLOAT_EQ(dash[0].y, 0.56f + 0.008f);
    EXPECT_FLOAT_EQ(dash[2].x, 1.05f);
    EXPECT_FLOAT_EQ(dash[0].x, -1.1f);
    auto latin = quad(-1.0f, -1.0f, 1.0f, 1.0f);
    special::applyShape(latin, special::kDash, 3, 0, 1);
    EXPECT_FLOAT_EQ(latin[2].x, 0.93f);
    EXPECT_FLOAT_EQ(latin[0].x, -1.0f);

    auto slanted = quad(0.0f, 0.0f, 1.0f, 2.0f);
    special::applyItalic(slanted, 0.5f);
    EXPECT_FLOAT_EQ(slanted[0].x, 0.95f);
    EXPECT_FLOAT_EQ(slanted[1].x, 0.0f);
    special::applyShift(slanted, 50);
    EXPECT_FLOAT_EQ(slanted[0].y, 3.0f);
}

} // namespace kag_text_layer_text_test
