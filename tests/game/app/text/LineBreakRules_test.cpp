#include <string>

#include <gtest/gtest.h>

#include "FixedAdvanceTextNode.h"
#include "ScopedLanguage.h"
#include "game/app/text/LineBreakTables.h"
#include "game/app/text/TextUtil.h"

namespace linebreak_test {

namespace TextUtil = mirel::app::text::TextUtil;
namespace tables = mirel::app::text::linebreak;
using dravel::test::ScopedLanguage;

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kUs = 1;
constexpr std::int32_t kGerman = 5;
constexpr std::int32_t kCk = 9;

TEST(LineBreak, CkTableAndContinuationPairs)
{
    // The "ck" table's order: the shared 63 end with the small katakana
    // run, then its own five; the default table shares those 63.
    ASSERT_EQ(tables::kNoLineStartCk.size(), 68u);
    EXPECT_EQ(tables::kNoLineStartCk[0], u'\u0025');
    EXPECT_EQ(tables::kNoLineStartCk[47], u'\u3096');
    EXPECT_EQ(tables::kNoLineStartCk[48], u'\u31F1');
    EXPECT_EQ(tables::kNoLineStartCk[62], u'\u31FF');
    EXPECT_EQ(tables::kNoLineStartCk[67], u'\uFF01');
    ASSERT_EQ(tables::kNoLineStartDefault.size(), 76u);
    for (std::size_t i = 0; i < 63; ++i) {
        EXPECT_EQ(tables::kNoLineStartDefault[i], tables::kNoLineStartCk[i]) << i;
    }
    EXPECT_EQ(tables::kNoLineStartDefault[66], u'\u2014');
    EXPECT_EQ(tables::kNoLineStartDefault[75], u'\u21B4');
    EXPECT_EQ(tables::kContinuation.size(), 42u);
    EXPECT_EQ(tables::kNoLineEnd.size(), 23u);

    {
        const ScopedLanguage ck(kCk);
        for (const char16_t ch : tables::kNoLineStartCk) {
            EXPECT_TRUE(TextUtil::isNoLineStart(ch, u'a', false)) << static_cast<int>(ch);
        }
        // Full-width "?" is in the "ck" table itself, so even after another
        // continuation character it may not begin a line.
        EXPECT_TRUE(TextUtil::isNoLineStart(u'\uFF1F', u'\u3063', false));
        EXPECT_FALSE(TextUtil::isNoLineStart(u'\u2014', u'a', false));
        EXPECT_FALSE(TextUtil::isNoLineStart(u'\u21B0', u'a', false));
    }
    for (const std::int32_t language : {kJapanese, kUs, kGerman}) {
        const ScopedLanguage other(language);
        EXPECT_TRUE(TextUtil::isNoLineStart(u'\u2014', u'a', false)) << language;
        EXPECT_TRUE(TextUtil::isNoLineStart(u'\u21AC', u'a', false)) << language;
        // Full-width "?" only through the continuation rule.
        EXPECT_TRUE(TextUtil::isNoLineStart(u'\uFF1F', u'\u3042', false)) << language;
        EXPECT_FALSE(TextUtil::isNoLineStart(u'\uFF1F', u'\u3063', false)) << language;
    }

    const ScopedLanguage japanese(kJapanese);
    struct Case {
        char16_t ch;
        char16_t prev;
        bool atLineStart;
        bool noLineStart;
    };
    const Case cases[] = {
        {u'\u3063', u'\u3083', false, false}, // small kana after small kana: the pair may part
        {u'\u3063', u'\u3042', false, true},  // after an ordinary kana it stays
        {u'\u3063', u'\u3083', true, true},   // at the start of a line never
        {u'!', u'?', false, false},           {u'!', u'a', false, true},
        {u'\u3042', u'\u3063', true, false}, // an ordinary kana may always begin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextUtil::isNoLineStart(c.ch, c.prev, c.atLineStart), c.noLineStart)
            << static_cast<int>(c.ch) << " after " << static_cast<int>(c.prev);
    }
}

TEST(LineBreak, CanBreakAtRefusesWhatMayNotPart)
{
    const ScopedLanguage japanese(kJapanese);
    struct Case {
        std::u16string text;
        std::size_t index;
        bool refused;
    };
    const Case cases[] = {
        {u"\u3042\u3044", 1, false}, {u"\u3042\u3044", 0, false}, {u"\u3042\u3044", 2, false}, // at the end
        {u"\u3042\u3044", 9, false},                                                           // past the end
        {u"\u300C\u3042", 1, true},  // after an opening corner bracket
        {u"\u3042\u3002", 1, true},  // before an ideographic full stop
        {u"\u3002\u3042", 0, true},  // a line that would begin with it
        {u"\u3063\u3042", 0, true},  // continuation at the start of the text
        {u"a\U0001F600b", 2, true},  // between the halves of a pair
        {u"a\U0001F600b", 1, false}, // before the pair
        {u"a\U0001F600b", 3, false}, // after it
        {u"a nagel b", 2, false},    // the words are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextUtil::canBreakAt(c.text, c.index), c.refused) << c.index;
    }
    for (const std::u16string text : {u"x Drei y", u"Nagel", u"ab Verbrechen."}) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_TRUE(TextUtil::canBreakAt(text, i)) << i;
        }
        EXPECT_FALSE(TextUtil::canBreakAt(text, text.size()));
    }
}

TEST(LineBreak, FindWordAfterPerLanguage)
{
    struct Case {
        std::int32_t language;
        std::u16string text;
        std::size_t index;
        bool strict;
        bool found;
        std::size_t start;
        std::size_t length;
    };
    const Case cases[] = {
        {kUs, u"ab word", 2, true, true, 3, 4},  // space, four letters, end
        {kUs, u"ab word", 1, true, false, 0, 0}, // on a letter
        {kUs, u"ab word", 0, false, true, 1, 1}, // index 0 outside strict mode
        {kUs, u"ab word", 0, true, false, 0, 0},
        {kUs, u"a\u3000xy, z", 1, true, true, 2, 3}, // ideographic blank; punctuation stays in
        {kUs, u"a  b", 1, true, false, 0, 0},        // blank followed by a blank
        {kUs, u"ab ", 2, true, false, 0, 0},         // nothing after the blank
        {kJapanese, u"xabc d", 0, true, true, 1, 3}, // Latin letters run
        {kJapanese, u"\uFF21\uFF42c\u3042", 0, true, true, 1, 2},
        {kJapanese, u"x abc", 1, false, false, 0, 0}, // a blank starts no word here
        {kJapanese, u"\u3042abc", 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const ScopedLanguage language(c.language);
        std::size_t start = 99;
        std::size_t length = 99;
        ASSERT_EQ(TextUtil::findWordAfter(c.text, c.index, c.strict, start, length), c.found) << c.index;
        if (c.found) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST(LineBreak, LatinLettersAndTrimming)
{
    EXPECT_TRUE(TextUtil::isLatinLetter(u'\uFF21'));
    EXPECT_TRUE(TextUtil::isLatinLetter(u'z'));
    EXPECT_FALSE(TextUtil::isLatinLetter(u'\u00C4'));
    EXPECT_FALSE(TextUtil::isLatinLetter(u'['));
    EXPECT_FALSE(TextUtil::isLatinLetter(u'@'));

    const std::pair<std::u16string, std::u16string> trims[] = {
        {u"ab \n\u3000 ", u"ab"}, {u" \n\u3000", u""}, {u"a \nb", u"a \nb"}, {u"a\t", u"a\t"}, {u"", u""}};
    for (const auto& [text, trimmed] : trims) {
        std::u16string copy = text;
        TextUtil::trimTrailingBlanks(copy);
        EXPECT_EQ(copy, trimmed);
    }
}

TEST(LineBreak, MeasuringAsksTheNode)
{
    dravel::test::FixedAdvanceTextNode node;
    EXPECT_EQ(TextUtil::measureTextWidth(u"", node), 0.0f);
    EXPECT_EQ(node.measureCount(), 0);
    EXPECT_EQ(TextUtil::measureTextWidth(u"a\u3042\U0001F600", node), 50.0f);
    EXPECT_EQ(TextUtil::measureTextWidth(u"<tvnruby \"yomi\">\u6F22</tvnruby>", node), 20.0f);
    EXPECT_EQ(TextUtil::measureCharWidth(u'a', node), 10.0f);
    EXPECT_EQ(TextUtil::measureCharWidth(u'\u3042', node), 20.0f);
    EXPECT_EQ(node.measureCount(), 4);
}

} // namespace linebreak_test
