// Measuring a text request into lines, with glyph metrics of our own so that
// every width is known: wrapping and its line-start and line-end rules,
// alignment, codes, ruby anchors, and the number after the scale and spacing
// codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../../../tvngui/src/text/Ruby.h"
#include "../../../tvngui/src/text/TextImageLayout.h"

namespace text_image_layout_test {

using tvn::gui::FontMeasures;
using tvn::gui::FontRequest;
using tvn::gui::GlyphMetrics;
using tvn::gui::TextLayout;
namespace textflag = tvn::gui::textflag;

constexpr std::int32_t kAdvance = 10;

// Every character is 10 pixels wide and 12 high on a baseline of 12, unless
// listed; characters in `missing` are in no font.
class FixedMetrics : public tvn::gui::GlyphMetricsSource {
public:
    std::map<char32_t, std::int32_t> advances;
    std::u32string missing;
    std::vector<bool> italicCalls;

    void setItalic(bool italic) override { italicCalls.push_back(italic); }
    bool find(char32_t character, bool /*needInkRight*/, GlyphMetrics& metrics) override
    {
        if (missing.find(character) != std::u32string::npos) {
            return false;
        }
        const auto found = advances.find(character);
        const std::int32_t advance = found != advances.end() ? found->second : kAdvance;
        metrics = GlyphMetrics{advance * 64, 12 * 64, 12 * 64, advance - 1, false};
        return true;
    }
};

const std::vector<std::uint16_t> kLineHead{u'。'};
const std::vector<std::uint16_t> kLineEnd{u'「'};

FontRequest wrappingRequest(std::int32_t wrapWidth, std::uint32_t flags)
{
    FontRequest request;
    request.style.pixelSize = 4; // P = 6, below every advance
    request.style.flags = flags;
    request.wrap = true;
    request.wrapWidth = wrapWidth;
    request.lineHeight = 6;
    request.lineHeadChars = &kLineHead;
    request.lineEndChars = &kLineEnd;
    return request;
}

FontMeasures measures()
{
    FontMeasures values;
    values.fontHeight = 14;
    values.maxAdvance = 20;
    values.mainBaseline = 12;
    values.subBaseline = 12;
    return values;
}

TextLayout measure(const FontRequest& request, const std::u16string& text, FixedMetrics& metrics)
{
    tvn::gui::Ruby ruby;
    return tvn::gui::measureText(request, measures(), text, metrics, ruby);
}

std::vector<std::int32_t> unitsOf(const TextLayout& layout)
{
    std::vector<std::int32_t> units;
    for (const tvn::gui::TextLine& line : layout.lines) {
        units.push_back(line.units);
    }
    return units;
}

TEST(TextImageLayout, LineStartStaysOnLine)
{
    FixedMetrics metrics;
    const TextLayout layout = measure(wrappingRequest(2 * kAdvance, textflag::kProportional), u"ab。d", metrics);
    ASSERT_EQ(unitsOf(layout), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(layout.lines[0].width, 3 * kAdvance) << "the line-start character hangs past the wrap width";
    EXPECT_EQ(layout.lines[1].y, layout.lines[0].height);
    EXPECT_EQ(layout.widest, 3 * kAdvance);
}

TEST(TextImageLayout, WrappingRulesTable)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::int32_t wrapWidth;
        std::uint32_t flags;
        std::vector<std::int32_t> units;
    };
    const Case cases[] = {
        {"no rules: the line-start character wraps",
         u"ab。d",
         20,
         textflag::kProportional | textflag::kNoLineRules,
         {2, 2}},
        {"a pending break takes the next glyph even at a line start character",
         u"ab。。d",
         20,
         textflag::kProportional,
         {3, 2}},
        {"line-end character goes down with the glyph after it", u"a「bc", 20, textflag::kProportional, {1, 2, 1}},
        {"no rules: the line-end character stays",
         u"a「bc",
         20,
         textflag::kProportional | textflag::kNoLineRules,
         {2, 2}},
        {"line-end character before a line feed", u"a「\nb", 100, textflag::kProportional, {1, 1, 2}},
        {"a glyph wider than the width alone on a line stays there", u"a", 5, textflag::kProportional, {1}},
        {"codes count as units of their line",
         u"ab\x06"
         u"cd",
         20,
         textflag::kProportional,
         {3, 2}},
    };
    for (const Case& c : cases) {
        FixedMetrics metrics;
        EXPECT_EQ(unitsOf(measure(wrappingRequest(c.wrapWidth, c.flags), c.text, metrics)), c.units) << c.what;
    }
    // Without bit 26 a glyph fits only with room for P (14 here).
    FixedMetrics metrics;
    FontRequest request = wrappingRequest(30, textflag::kProportional);
    request.style.pixelSize = 12;
    EXPECT_EQ(unitsOf(measure(request, u"abc", metrics)), (std::vector<std::int32_t>{3}));
    request.style.flags = 0;
    EXPECT_EQ(unitsOf(measure(request, u"abc", metrics)), (std::vector<std::int32_t>{2, 1}));
}

TEST(TextImageLayout, CentreByIntegerHalving)
{
    // Lines 30 and 15 wide: centring gives 7, not 7.5 rounded up.
    const std::int32_t expected[9] = {0, 7, 15, 0, 7, 15, 0, 7, 15};
    for (std::int32_t alignment = 0; alignment < 9; ++alignment) {
        FixedMetrics metrics;
        metrics.advances[U'd'] = 15;
        FontRequest request;
        request.alignment = alignment;
        const TextLayout layout = measure(request, u"abc\nd", metrics);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_EQ(layout.lines[0].xOffset, 0) << alignment;
        EXPECT_EQ(layout.lines[1].xOffset, expected[alignment]) << "alignment " << alignment;
    }
}

TEST(TextImageLayout, LinesAndSizes)
{
    FixedMetrics metrics;
    FontRequest request;
    request.style.pixelSize = 20;
    request.lineHeight = 22;
    const TextLayout empty = measure(request, u"", metrics);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.imageWidth, 0);
    EXPECT_EQ(empty.imageHeight, 0);

    // Extent |12 - 12| + 12 + 2 = 14, raised to P = 22. The line feed is the
    // first unit of the second line; the empty line in between takes the
    // line height.
    const TextLayout layout = measure(request, u"AB\n\nD", metrics);
    ASSERT_EQ(unitsOf(layout), (std::vector<std::int32_t>{2, 1, 2}));
    EXPECT_EQ(layout.lines[1].y, 22);
    EXPECT_EQ(layout.lines[2].y, 44);
    EXPECT_EQ(layout.imageWidth, 20);
    EXPECT_EQ(layout.imageHeight, 66);
    EXPECT_EQ(layout.logicalHeight, 14.0f + 2 * 22.0f);

    // Measure-only raises extents to the line height (24 here) unless bit 24
    // keeps P; ruby space adds to both heights.
    request.lineHeight = 24;
    request.style.flags = textflag::kMeasureOnly;
    EXPECT_EQ(measure(request, u"A", metrics).imageHeight, 24);
    request.style.flags = textflag::kMeasureOnly | textflag::kKeepMinimumExtent;
    EXPECT_EQ(measure(request, u"A", metrics).imageHeight, 22);
    request.style.flags = textflag::kRubySpace;
    request.ruby = 0.5f;
    tvn::gui::Ruby ruby;
    FontMeasures withRuby = measures();
    withRuby.rubyHeight = 7.0f;
    const TextLayout spaced = tvn::gui::measureText(request, withRuby, u"A\nB", metrics, ruby);
    EXPECT_EQ(spaced.lines[1].y, 22 + 7);
    EXPECT_EQ(spaced.logicalHeight, 14.0f + 24.0f + 2 * 7.0f);
}

TEST(TextImageLayout, CodesSpacingScaleAndRuby)
{
    FixedMetrics metrics;
    FontRequest request;
    tvn::gui::Ruby ruby;
    // Spacing 0.5 adds (int)(0.5 × 20); code 22 ends it. The last glyph is
    // as wide as its advance or its ink, whichever is more.
    TextLayout layout = tvn::gui::measureText(request, measures(),
                                              u"\x15"
                                              u"0.5\x15"
                                              u"ab\x16"
                                              u"c",
                                              metrics, ruby);
    EXPECT_EQ(layout.widest, 20 + 20 + 10);

    // Ruby text becomes anchors and leaves the pen; the base text is measured.
    metrics.advances[U'x'] = 6;
    layout = tvn::gui::measureText(request, measures(),
                                   u"\x11xy\x11"
                                   u"AB\x12",
                                   metrics, ruby);
    EXPECT_EQ(layout.widest, 20);
    ASSERT_EQ(ruby.getAnchorCount(), 2u);
    EXPECT_EQ(ruby.getAnchor(0).code, 'x');
    EXPECT_EQ(ruby.getAnchor(0).x, 0);
    EXPECT_EQ(ruby.getAnchor(0).advance, 6);
    EXPECT_EQ(ruby.getAnchor(1).x, 6 + tvn::gui::kRubySlotSpacing);
    EXPECT_EQ(ruby.getWidth(), 6 + 10 + 10 + 10);

    // Scale extras: each glyph adds advance × (s − 1) to its line, each break
    // extent × (s − 1); the widest line's extra is kept.
    request.wrap = true;
    request.wrapWidth = 20;
    request.style.flags = textflag::kProportional;
    layout = tvn::gui::measureText(request, measures(),
                                   u"\x04"
                                   u"2\x04"
                                   u"abc",
                                   metrics, ruby);
    EXPECT_EQ(layout.extraWidth, 20.0f);
    EXPECT_EQ(layout.extraHeight, 14.0f);

    // Italic codes reach the metrics; bit 0 keeps italic on.
    metrics.italicCalls.clear();
    request.style.flags = tvn::gui::FontStyle::kItalic;
    tvn::gui::measureText(request, measures(),
                          u"a\x07"
                          u"b",
                          metrics, ruby);
    EXPECT_EQ(metrics.italicCalls, (std::vector<bool>{true, true}));
}

TEST(TextImageLayout, MissingGlyphsKeepThePreviousMetrics)
{
    dravel::test::CapturingSink sink;
    FixedMetrics metrics;
    metrics.advances[U'a'] = 13;
    metrics.missing = U"?";
    FontRequest request;
    // The missing glyph takes a's 13; as the last glyph its ink edge is 0.
    EXPECT_EQ(measure(request, u"a?", metrics).widest, 26);
    EXPECT_EQ(measure(request, u"?", metrics).widest, 0) << "zeros at the start";
    std::size_t warnings = 0;
    for (const std::string& text : sink.texts()) {
        warnings += text.rfind("can't get xMax", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2u);
}

TEST(TextImageLayout, CodeNumberIsBounded)
{
    struct Case {
        std::u16string text;
        float value;
        std::size_t end;
    };
    const Case cases[] = {
        {u"1.5\x04"
         u"A",
         1.5f, 4},
        {u"12345678901234567890\x04", 1234567.0f, 21},
        {u"2.5", 2.5f, 3},          // no closing code: up to the end
        {u"abc\x04", 0.0f, 4},      // unparsable: no scale
        {u"\x04", 0.0f, 1},         // empty
        {u"\u0131.5\x04", 0.0f, 4}, // U+0131 is no '1', cut or not
        {u" 3\x04", 3.0f, 3},
    };
    for (const Case& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(tvn::gui::readCodeNumber(c.text, pos, u'\x04'), c.value);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(TextImageLayout, DecodeStopsAtInvalidUtf8)
{
    EXPECT_EQ(tvn::gui::decodeRequestText("a\xe3\x81\x82"
                                          "b"),
              u"a\u3042b");
    EXPECT_EQ(tvn::gui::decodeRequestText("\xf0\x9f\x98\x80"), u"\U0001F600");
    EXPECT_EQ(tvn::gui::decodeRequestText("ab\xe3\x81"), u"ab") << "a cut 3-byte character";
    EXPECT_EQ(tvn::gui::decodeRequestText("a\xff"
                                          "bc"),
              u"a");
}

} // namespace text_image_layout_test
