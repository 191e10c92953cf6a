// The layout of runs into glyph entries on a glyph factory with fixed
// metrics: pen and line breaks, width limits, advances and ruby placement.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScopedLanguage.h"
#include "game/app/text/TextLayerBase.h"

namespace text_layout_test {

using mirel::app::text::TextGlyph;
using mirel::app::text::TextGlyphEntry;
using mirel::app::text::TextLayerBase;

constexpr char16_t kMissing = 0xFFFF;

// Every text glyph is 30 pixels square and advances 30, ruby glyphs 15; the
// new-line operation is the text layer's: pen to the line start, one line
// down.
class FixedLayer : public TextLayerBase {
public:
    FixedLayer()
    {
        layout().textPx = 30.0f;
        layout().lineHeight = 45;
        layout().lineWidthChars = 100;
    }

    GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) override
    {
        auto glyph = square(code, 30);
        glyph->repeat = repeat;
        return glyph;
    }

    void newLine(SpanId /*span*/, bool /*endDryRun*/) override
    {
        ++newLines;
        layout().charsOnLine = 0;
        layout().penX = 0.0f;
        layout().penY += static_cast<float>(layout().lineHeight);
        layout().atLineHead = true;
    }

    // Lays out the run as the text layer does: each placed base glyph is
    // followed by the ruby placement.
    void lay(const std::string& text)
    {
        auto builder = makeRunBuilder(text);
        std::size_t i = 0;
        while (i < builder->size()) {
            std::size_t next = 0;
            if (layoutElement(1, *builder, i, next, false)) {
                placeRuby(next - 1, *builder, false);
            }
            i = next;
        }
    }

    void setRuby(const std::string& ruby, std::int32_t baseLength, bool perChar)
    {
        pendingRubyText() = ruby;
        buildRubyGlyphs();
        layout().rubyBaseLength = baseLength;
        layout().perCharRuby = perChar;
    }

    std::vector<const TextGlyphEntry*> entries(bool ruby)
    {
        std::vector<const TextGlyphEntry*> found;
        for (const auto& entry : workingEntries()) {
            if (((entry.flags & TextGlyphEntry::kRuby) != 0) == ruby) {
                found.push_back(&entry);
            }
        }
        return found;
    }

    int newLines = 0;

protected:
    GlyphPtr textFontGlyph(char16_t code) override { return code == kMissing ? nullptr : square(code, 30); }
    GlyphPtr rubyFontGlyph(char16_t code) override { return square(code, 15); }

private:
    static GlyphPtr square(char16_t code, std::int32_t size)
    {
        auto glyph = std::make_shared<TextGlyph>();
        glyph->code = code;
        glyph->width = size;
        glyph->height = size;
        glyph->top = size;
        glyph->advance = size;
        return glyph;
    }
};

// Kana: no Latin word wrap gets involved.
const std::string kKana = "\xE3\x81\x84"; // U+3044

std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// Indexes of the base entries that start a line.
std::vector<std::size_t> lineHeads(FixedLayer& layer)
{
    std::vector<std::size_t> heads;
    const auto base = layer.entries(false);
    for (std::size_t i = 0; i < base.size(); ++i) {
        if ((base[i]->flags & TextGlyphEntry::kLineHead) != 0) {
            heads.push_back(i);
        }
    }
    return heads;
}

TEST(TextLayout, RunContinuesOnTheLineAndStartsAtZeroAfterBreakLine)
{
    FixedLayer layer;
    layer.layout().tracking = 0.1f; // 3 pixels at 30
    auto first = layer.makeRunBuilder("ab");
    EXPECT_FLOAT_EQ(first->element(1)->startX, 33.0f);
    EXPECT_EQ(first->element(2), nullptr);
    auto second = layer.makeRunBuilder("c");
    EXPECT_FLOAT_EQ(second->element(0)->startX, 66.0f);
    EXPECT_FLOAT_EQ(second->element(0)->endX, 99.0f);

    layer.breakLine(1, false, true);
    EXPECT_EQ(layer.newLines, 1);
    EXPECT_TRUE(layer.layout().newLinePending);
    EXPECT_FLOAT_EQ(layer.makeRunBuilder("d")->element(0)->startX, 0.0f);

    // Without a builder the line ends at once.
    layer.clearText();
    EXPECT_EQ(layer.currentBuilder(), nullptr);
    layer.breakLine(1, false, false);
    EXPECT_EQ(layer.newLines, 2);
}

TEST(TextLayout, AdvanceOfRepeatsDashAndShrineStyle)
{
    struct Case {
        char16_t code;
        std::uint8_t repeat;
        std::uint8_t style;
        float scale;
        float advance;
    };
    const Case cases[] = {
        {0x25A0, 3, 0, 1.0f, 90.0f},
        {0x21AC, 3, 0, 1.0f, 96.0f}, // (30 + 2) x 3
        {0x21AC, 3, 1, 1.0f, 100.0f},
        {0x25A0, 2, 1, 2.0f, 128.0f}, // (60 + 4) x 2
    };
    for (const auto& c : cases) {
        FixedLayer layer;
        layer.layout().styleFlags = c.style;
        layer.layout().glyphScale = c.scale;
        auto builder = layer.makeGlyphBuilder(c.code, c.repeat);
        EXPECT_FLOAT_EQ(builder->advance(0), c.advance) << std::hex << static_cast<int>(c.code);
        EXPECT_FLOAT_EQ(builder->element(0)->endX, c.advance);
        EXPECT_EQ(builder->element(0)->glyph->repeat, c.repeat);
        EXPECT_FLOAT_EQ(builder->advance(1), 0.0f);
    }
}

TEST(TextLayout, CountLimitBreaksBeforeTheLastCharacterUnlessForbidden)
{
    struct Case {
        std::string text;
        std::vector<std::size_t> heads;
        std::int32_t charsOnLine;
    };
    const std::string a = "\xE3\x81\x82";    // U+3042
    const std::string stop = "\xE3\x80\x82"; // U+3002 may not start a line
    const Case cases[] = {
        {repeated(a, 27), {}, 27},
        // The 28th moves down; the new line counts as full and is never
        // broken by count again.
        {repeated(a, 29), {27}, 29},
        {repeated(a, 60), {27}, 60},
        {repeated(a, 27) + stop + a, {}, 29},
    };
    const dravel::test::ScopedLanguage japanese(0);
    for (const auto& c : cases) {
        FixedLayer layer;
        layer.layout().lineWidthChars = 28;
        layer.lay(c.text);
        EXPECT_EQ(lineHeads(layer), c.heads) << c.text.size();
        EXPECT_EQ(layer.layout().charsOnLine, c.charsOnLine);
    }
}

TEST(TextLayout, EnglishWordThatDoesNotFitMovesWholeAndDropsTheSpace)
{
    const dravel::test::ScopedLanguage english(1);
    FixedLayer layer;
    layer.layout().lineWidthChars = 10;
    layer.lay("hello world again");
    const auto base = layer.entries(false);
    // "hello" | "world again": the space before "world" is dropped and the
    // new line counts as full, so "again" is not wrapped by count.
    ASSERT_EQ(base.size(), 16u);
    EXPECT_EQ(layer.newLines, 1);
    EXPECT_EQ(static_cast<int>(base[5]->glyph->code), 'w');
    EXPECT_FLOAT_EQ(base[15]->glyph->centreY, base[5]->glyph->centreY);
    EXPECT_FLOAT_EQ(base[5]->glyph->centreX, 15.0f);
    EXPECT_FLOAT_EQ(base[5]->glyph->centreY, 45.0f + 45.0f - 15.0f);
}

TEST(TextLayout, HyphenationCountdownFromTheWordsBreakMarks)
{
    // "international" hyphenates as 0100121202100: odd marks after its
    // 2nd, 5th, 7th and 11th letters.
    struct Case {
        std::int32_t remaining;
        bool broke;
        std::int32_t countdown;
    };
    const Case cases[] = {
        {8, true, 6},   // scanning from 13 - 8 = 5 finds the mark at 4
        {9, true, 6},   // from 4
        {10, true, 0},  // from 3: no odd mark down to 2
        {6, true, 0},   // from 7 finds 6, but 8 is above the 6 remaining
        {13, false, -1} // the word fits: the countdown is left alone
    };
    const dravel::test::ScopedLanguage english(1);
    for (const auto& c : cases) {
        FixedLayer layer;
        auto builder = layer.makeRunBuilder("a international");
        std::int32_t countdown = -1;
        EXPECT_EQ(layer.checkWrap(1, *builder, 1, c.remaining, false, true, countdown), c.broke) << c.remaining;
        EXPECT_EQ(countdown, c.countdown) << c.remaining;
        EXPECT_EQ(layer.newLines, c.broke ? 1 : 0);
    }
}

TEST(TextLayout, RatioBreaksBeyond1152)
{
    FixedLayer layer;
    layer.layout().lineWidthRatio = 0.9f;
    layer.lay(repeated(kKana, 40));
    // Element 38 would end at 1170 > int(1280 x 0.9).
    EXPECT_EQ(lineHeads(layer), std::vector<std::size_t>{38});
    const auto base = layer.entries(false);
    EXPECT_FLOAT_EQ(base[37]->glyph->centreX, 37 * 30 + 15.0f);
    EXPECT_FLOAT_EQ(base[38]->glyph->centreX, 15.0f);
    EXPECT_FLOAT_EQ(base[38]->glyph->centreY, 45.0f + 45.0f - 15.0f);

    layer.layout().noWrap = true;
    layer.lay(repeated(kKana, 40));
    EXPECT_EQ(layer.newLines, 1);
}

TEST(TextLayout, SkipsMissingGlyphsDropsSpaceAtBreakAndCompensatesItalic)
{
    FixedLayer layer;
    std::u16string run = u"a";
    run += kMissing;
    run += u"b";
    std::string utf8;
    for (const char16_t c : run) {
        utf8 += c == u'a' ? "a" : c == u'b' ? "b" : "\xEF\xBF\xBF";
    }
    layer.lay(utf8);
    const auto base = layer.entries(false);
    ASSERT_EQ(base.size(), 2u);
    EXPECT_FLOAT_EQ(base[1]->glyph->centreX, 45.0f);

    // A space that would start a line is dropped.
    FixedLayer spaced;
    spaced.layout().lineWidthChars = 3;
    spaced.lay("ab c");
    EXPECT_EQ(spaced.entries(false).size(), 3u);
    EXPECT_EQ(spaced.newLines, 1);

    // Upright after italic: the glyph moves right by italicRate x textPx / 2.
    FixedLayer slanted;
    slanted.layout().italic = true;
    slanted.lay("a");
    slanted.layout().italic = false;
    slanted.lay("b");
    const auto placed = slanted.entries(false);
    EXPECT_NE(placed[0]->flags & TextGlyphEntry::kItalic, 0);
    EXPECT_FLOAT_EQ(placed[1]->glyph->centreX, 30.0f + 15.0f + 6.0f);
    EXPECT_FLOAT_EQ(slanted.layout().penX, 66.0f);
}

TEST(TextLayout, RubyGapOverWiderBase)
{
    FixedLayer layer;
    layer.setRuby("pq", 4, false);
    layer.lay("abcd");
    const auto ruby = layer.entries(true);
    ASSERT_EQ(ruby.size(), 2u);
    // m = (120 - 30) / 4 on each side of each ruby glyph.
    EXPECT_FLOAT_EQ(ruby[0]->glyph->centreX, 22.5f + 7.5f);
    EXPECT_FLOAT_EQ(ruby[1]->glyph->centreX, 22.5f + 15.0f + 45.0f + 7.5f);
    EXPECT_FLOAT_EQ(ruby[0]->glyph->centreY, 45.0f - 7.5f);
    EXPECT_EQ(ruby[0]->rubyBase, 4);
    EXPECT_EQ(layer.layout().rubyBaseLength, 0);
    EXPECT_TRUE(layer.rubyGlyphs().empty());
    EXPECT_EQ(layer.rubyPairs().size(), 2u);
    EXPECT_EQ(layer.rubyPairs()[1].entry, 5);
    EXPECT_EQ(layer.layout().rubyCount, 2);
}

TEST(TextLayout, RubyWiderThanBaseIsCentredAndPerCharacterRubySitsOnEachGlyph)
{
    FixedLayer layer;
    layer.layout().rubyOffset = 0.5f;
    layer.setRuby(repeated("r", 8), 3, false);
    layer.lay("abc");
    auto ruby = layer.entries(true);
    ASSERT_EQ(ruby.size(), 8u);
    EXPECT_FLOAT_EQ(ruby[0]->glyph->centreX, -15.0f + 7.5f);
    EXPECT_FLOAT_EQ(ruby[7]->glyph->centreX, 90.0f + 15.0f - 7.5f);
    EXPECT_FLOAT_EQ(ruby[0]->glyph->centreY, 45.0f - 15.0f - 7.5f);

    FixedLayer perChar;
    perChar.setRuby("pq", 2, true);
    perChar.lay("abc");
    ruby = perChar.entries(true);
    const auto base = perChar.entries(false);
    ASSERT_EQ(ruby.size(), 2u);
    EXPECT_FLOAT_EQ(ruby[1]->glyph->centreX, base[1]->glyph->centreX);
    EXPECT_EQ(ruby[1]->rubyBase, 2);
    EXPECT_FALSE(perChar.layout().perCharRuby);
}

TEST(TextLayout, BrokenBaseSplitsRubyHalfUp)
{
    struct Case {
        int rubyCount;
        int leading;    // characters on the line before the base
        int baseLength; // the last one or two move to the next line
        std::size_t onFirstLine;
    };
    const Case cases[] = {
        {3, 2, 3, 2}, // first part twice as wide: two thirds
        {4, 2, 3, 3}, // 2.67 rounds up
        {5, 2, 3, 3}, // 3.33 rounds down
        {3, 3, 4, 1}, // equal parts: 1.5 is not above one half
    };
    for (const auto& c : cases) {
        FixedLayer layer;
        layer.layout().lineWidthChars = c.leading + 3;
        layer.lay(repeated(kKana, c.leading));
        layer.setRuby(repeated("r", c.rubyCount), c.baseLength, false);
        layer.lay(repeated(kKana, c.baseLength));
        const auto ruby = layer.entries(true);
        ASSERT_EQ(ruby.size(), static_cast<std::size_t>(c.rubyCount));
        std::size_t upper = 0;
        for (const auto* entry : ruby) {
            upper += entry->glyph->centreY < 45.0f ? 1 : 0;
        }
        EXPECT_EQ(upper, c.onFirstLine) << c.rubyCount << " over " << c.baseLength;
        EXPECT_FLOAT_EQ(ruby.back()->glyph->centreY, 45.0f + 45.0f - 7.5f);
    }
}

TEST(TextLayout, ClearTextResetsCountersAndRunMapKeepsFirstPairs)
{
    FixedLayer layer;
    layer.layout().pageNumber = 3;
    layer.lay("abc");
    EXPECT_EQ(layer.layout().baseCount, 3);
    EXPECT_EQ(layer.entries(false)[0]->page, 3);
    layer.clearText();
    EXPECT_EQ(layer.layout().baseCount, 0);
    EXPECT_EQ(layer.layout().pageNumber, 0);
    EXPECT_EQ(layer.layout().charsOnLine, 0);
    EXPECT_EQ(layer.currentBuilder(), nullptr);

    layer.storeRubyPairs(7, {{u'a', 1}});
    layer.storeRubyPairs(7, {{u'b', 2}});
    ASSERT_EQ(layer.runMap().count(7), 1u);
    EXPECT_EQ(static_cast<int>(layer.runMap().at(7).front().code), static_cast<int>(u'a'));
}

} // namespace text_layout_test
