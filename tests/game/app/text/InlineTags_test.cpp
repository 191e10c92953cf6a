/*
 * Drives TextUtil::parseInlineTags, which handles one element of a message per call: a bracketed
 * tag, a plain character or a raw line break. A call appends to the output, returns the tag's
 * index or -1, and leaves the position on the last unit it used. One helper makes a single call
 * and records all its results; the other loops over a whole text, stepping past that last unit
 * each time. Italic state lives with the caller and must be carried from call to call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/text/TextUtil.h"

namespace inline_tags_test {

namespace TextUtil = mirel::app::text::TextUtil;

// One call on the first element of the text.
struct Step {
    // Holds what this one call appended, since parseFirst starts with an empty string.
    std::u16string output;
    std::int32_t result = 0;
    // Index of the last unit used, not one past it: "[r]x" gives 2, the closing bracket.
    std::size_t lastConsumed = 0;
    // The ruby's base characters alone, without the markup that surrounds them in the output.
    std::u16string base;
    // Voice file names in UTF-8, with the ".fcd" ending already added.
    std::vector<std::string> voices;
};

// The italic flag is a copy, so a change made by the parser does not reach the caller of this
// helper.
Step parseFirst(const std::u16string& text, bool italic = false)
{
    Step step;
    const char16_t* position = text.data();
    step.result =
        TextUtil::parseInlineTags(step.output, position, text.data() + text.size(), italic, &step.base, &step.voices);
    // The parser moves the position within the text, so the distance from the start is an index in
    // code units, not characters; a surrogate pair counts two.
    step.lastConsumed = static_cast<std::size_t>(position - text.data());
    return step;
}

// The caller's loop over a whole text, as the wrapper runs it.
std::u16string parseAll(const std::u16string& text)
{
    std::u16string output;
    bool italic = false;
    const char16_t* const end = text.data() + text.size();
    // The increment steps from the last used unit to the next element. If the parser left the
    // cursor one past the element instead, this loop would skip a unit after every call. An empty
    // text makes no call.
    for (const char16_t* cursor = text.data(); cursor < end; ++cursor) {
        TextUtil::parseInlineTags(output, cursor, end, italic, nullptr, nullptr);
    }
    return output;
}

TEST(InlineTags, IndicesAndElementsWithoutOutput)
{
    struct Case {
        std::u16string text;
        std::int32_t result;
        std::u16string output;
        std::size_t lastConsumed;
    };
    // A result of -1 covers unknown tags, plain characters and raw line breaks alike; the output
    // tells them apart, as "a" writes itself and "\n" writes nothing. Line lengths are split into
    // nines and a remainder: 28 is 3 x 9 + 1, hence three U+21B4 and one U+21AC.
    const Case cases[] = {
        {u"[r]x", 0, u"\n", 2},
        {u"[br]", 1, u"\n", 3},
        {u"[lr]", 2, u"\n", 3},
        {u"[nr]", 3, u"", 3},
        {u"[ rf ]", 5, u"", 5}, // blanks around the name
        {u"[velqa]", 8, u"\u21B5", 6},
        {u"[uumlck]", 27, u"\u2133", 7},
        {u"[line1]", 29, u"\u21AC", 6},
        {u"[line28]", 56, u"\u21B4\u21B4\u21B4\u21AC", 7},
        {u"[block]", 57, u"", 6},
        {u"[p]", 58, u"", 2},
        {u"[movefg]", 77, u"", 7},
        {u"[say]", 78, u"", 4},
        {u"[wsay]", 79, u"", 5},
        {u"[rep]", 88, u"", 4},
        {u"[R]", -1, u"", 2}, // names are case-sensitive
        {u"[unknown a=1]b", -1, u"", 12},
        {u"[r", -1, u"", 1}, // unterminated: consumes the rest
        {u"[", -1, u"", 0},
        {u"\r", -1, u"", 0},
        {u"\n", -1, u"", 0},
        {u"a", -1, u"a", 0},
        {u"]", -1, u"]", 0},
    };
    for (const Case& c : cases) {
        const Step step = parseFirst(c.text);
        // The failure messages carry numbers because a UTF-16 string cannot be streamed into a
        // narrow stream.
        EXPECT_EQ(step.result, c.result) << c.lastConsumed;
        EXPECT_EQ(step.output, c.output) << c.result;
        EXPECT_EQ(step.lastConsumed, c.lastConsumed) << c.result;
    }
}

TEST(InlineTags, GlyphsLinesBlocksAndWacky)
{
    // These cases compare output only, and the letters around a refused tag show that parsing
    // resumes right after its bracket. For lines, len=20 gives two nines and U+21AD for the
    // remaining 2, and len=4096 gives 455 nines and a 1. The value 2147483648 is one more than a
    // signed 32-bit integer can hold.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"[heart][humming][arrowright][aacute][szlig][XAuml][XOuml][XUuml][auml][ouml][uuml]",
         u"\u21BA\u21E5\u2134\u2136\u20AA\u20A6\u20A8\u20A9\u21E0\u21E2\u21E4"},
        {u"[ombrik][pemmul][draviq][sutren][szligck][aumlck][oumlck]", u"\u21B6\u21B7\u21B8\u21B9\u2130\u2131\u2132"},
        {u"[line len=20]", u"\u21B4\u21B4\u21AD"},
        {u"[line len=8]", u"\u21B3"},
        {u"[line5 len=9]", u"\u21B4"}, // the given len wins over the name
        {u"[line9]", u"\u21B4"},
        {u"[line]", u""},
        {u"[line len=0]", u""},
        {u"[block len=1][block len=2][block len=9]", u"\u21A0\u21A4\u21AB"},
        {u"[block len=12]", u"\u21AB\u21A5"},
        {u"[block len=10][block len=-3]", u"\u21AB\u21AB"},
        {u"[wacky len=3][wacky len=9][wacky len=16]", u"\u21BC\u20A0\u20A5"},
        {u"[wacky len=7]", u"\u21BB"},
        {u"[wacky]", u""},
        // Attribute grammar: the first key wins, quotes are stripped,
        // blanks after "=" are skipped.
        {u"[line len=9 len=18]", u"\u21B4"},
        {u"[line len=\"18\"]", u"\u21B4\u21B4"},
        {u"[line len= 9]", u"\u21B4"},
        // A len that is not a decimal within 32 bits writes nothing.
        {u"a[line len=abc]b", u"ab"},
        {u"a[line len=12x]b", u"ab"},
        {u"a[line len=2147483648]b", u"ab"},
        {u"a[wacky len=99999999999999999999]b", u"ab"},
        {u"a[line3 len=]b", u"ab"},
        {u"a[block len=\uFF11]b", u"ab"}, // a full-width digit is no decimal
        // A line longer than 4096 units is refused.
        {u"[line len=4096]", std::u16string(455, u'\u21B4') + u'\u21AC'},
        {u"a[line len=4097]b", u"ab"},
        {u"a[line len=2147483647]b", u"ab"},
    };
    for (const auto& [text, output] : cases) {
        EXPECT_EQ(parseAll(text), output);
    }
}

TEST(InlineTags, FontSwitchesItalicOnce)
{
    std::u16string output;
    // Declared outside the loop because each call reads the state left by the one before; this is
    // how a second italic=true knows that the markup is already open.
    bool italic = false;
    const std::u16string text = u"[font italic=true][font italic=true]a[font size=3][font italic=false][font italic=x]";
    const char16_t* const end = text.data() + text.size();
    std::vector<std::int32_t> results;
    for (const char16_t* cursor = text.data(); cursor < end; ++cursor) {
        results.push_back(TextUtil::parseInlineTags(output, cursor, end, italic, nullptr, nullptr));
    }
    // Only a change of state writes markup: the first tag opens it, the second adds nothing,
    // size=3 leaves it open, and italic=false closes it. The last tag, italic=x, finds italic off
    // and writes nothing. Each font tag still returns 4, and the -1 belongs to the letter.
    EXPECT_EQ(output, u"<tvnitalic>a</tvnitalic>");
    EXPECT_EQ(results, (std::vector<std::int32_t>{4, 4, -1, 4, 4, 4}));
    EXPECT_FALSE(italic);
}

TEST(InlineTags, RubyBaseBothForms)
{
    struct Case {
        std::u16string text;
        std::u16string output;
        std::u16string base;
        std::size_t lastConsumed;
    };
    // The consumed index covers the base as well as the tag. "[ruby text=ab o2o=1]" fills 0 to 19,
    // so a base of "xy" ends at 21. When the reading is absent or char is no valid count, the
    // index stops at the bracket and the base is left for later calls.
    const Case cases[] = {
        // One-to-one: as many base characters as the reading has.
        {u"[ruby text=ab o2o=1]xyz", u"<tvnrubyA \"ab\">xy</tvnrubyA>", u"xy", 21},
        {u"[ruby text=\"ab\" o2o=1]xyz", u"<tvnrubyA \"ab\">xy</tvnrubyA>", u"xy", 23},
        {u"[ruby text=abc o2o=1]x", u"<tvnrubyA \"abc\">x</tvnrubyA>", u"x", 21}, // fewer at the end
        // A bare o2o is no attribute: an ordinary ruby of one character.
        {u"[ruby text=ab o2o]xyz", u"<tvnruby \"ab\">x</tvnruby>", u"x", 18},
        {u"[ruby text=x char=2]abc", u"<tvnruby \"x\">ab</tvnruby>", u"ab", 21},
        {u"[ruby text=\"a b\"]c", u"<tvnruby \"a b\">c</tvnruby>", u"c", 17},
        {u"[ruby text=x]", u"<tvnruby \"x\"></tvnruby>", u"", 12},
        {u"[ruby char=2]ab", u"", u"", 12}, // no reading: nothing, the base stays text
        {u"[ruby text=x char=3000000000]ab", u"", u"", 28},
        {u"[ruby text=x char=zwei]ab", u"", u"", 22},
        // Surrogate pairs are counted whole, never split.
        {u"[ruby text=x]\U0001F600b", u"<tvnruby \"x\">\U0001F600</tvnruby>", u"\U0001F600", 14},
        {u"[ruby text=x char=2]a\U0001F600b", u"<tvnruby \"x\">a\U0001F600</tvnruby>", u"a\U0001F600", 22},
        {u"[ruby text=\U0001F600 o2o=1]abc", u"<tvnrubyA \"\U0001F600\">a</tvnrubyA>", u"a", 20},
    };
    for (const Case& c : cases) {
        const Step step = parseFirst(c.text);
        // The index is that of ruby even for a refused tag, so the result alone does not tell
        // whether markup was written.
        EXPECT_EQ(step.result, 6);
        EXPECT_EQ(step.output, c.output);
        EXPECT_EQ(step.base, c.base);
        EXPECT_EQ(step.lastConsumed, c.lastConsumed) << std::string(c.output.begin(), c.output.end());
    }
    // The caller's loop goes on after the base.
    EXPECT_EQ(parseAll(u"[ruby text=ab o2o=1]xyz"), u"<tvnrubyA \"ab\">xy</tvnrubyA>z");
    // The refused tag vanishes, and the loop then copies both letters as ordinary text.
    EXPECT_EQ(parseAll(u"[ruby text=x char=bad]ab"), u"ab");
}

TEST(InlineTags, SayCollectsVoiceFiles)
{
    const Step say = parseFirst(u"[say storage=abc]");
    EXPECT_EQ(say.result, 78);
    EXPECT_EQ(say.output, u"");
    EXPECT_EQ(say.voices, (std::vector<std::string>{"abc.fcd"}));
    // Quotes let the value contain a blank, and the name comes out as UTF-8: U+3042 becomes three
    // bytes.
    EXPECT_EQ(parseFirst(u"[say storage=\"\u3042 b\"]").voices, (std::vector<std::string>{"\xE3\x81\x82 b.fcd"}));
    // Only the storage key names a voice here; the file key is passed over.
    EXPECT_TRUE(parseFirst(u"[say file=abc]").voices.empty());
    // A lone half names no file; nothing throws.
    EXPECT_TRUE(parseFirst(u"[say storage=a\xD800]").voices.empty());

    // The text is a named variable because the position points into it and must stay valid during
    // the call.
    const std::u16string text = u"[say storage=abc]";
    const char16_t* position = text.data();
    std::u16string output;
    bool italic = false;
    // Both optional outputs may be null: the tag is still recognised and returns its index, with
    // nowhere to collect the voice.
    EXPECT_EQ(TextUtil::parseInlineTags(output, position, text.data() + text.size(), italic, nullptr, nullptr), 78);
}

} // namespace inline_tags_test
