#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FixedAdvanceTextNode.h"
#include "ScopedLanguage.h"
#include "dravel/fw/util/Language.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text {
namespace text_wrap_test {

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kEnglish = 1;

struct WrapCase {
    const char* name;
    std::int32_t language;
    float width;
    float hangWidth;
    std::string text;
    std::string expected;
};

// Each case sets the engine's language; the process-wide value goes back as found.
class Wrap : public ::testing::Test {
protected:
    std::string wrap(const WrapCase& c)
    {
        dravel::fw::setLanguage(c.language);
        return TextUtil::wrapText(c.text, &node_, c.width, 0.0f, c.hangWidth, nullptr);
    }

    void expectAll(const std::vector<WrapCase>& cases)
    {
        for (const WrapCase& c : cases) {
            EXPECT_EQ(wrap(c), c.expected) << c.name;
        }
    }

    dravel::test::ScopedLanguage restoreLanguage_{dravel::fw::getLanguage()};
    dravel::test::FixedAdvanceTextNode node_;
};

// The fixed node: ASCII 10 px, any other character 20 px, markup 0.
TEST_F(Wrap, LinesAndLineStartRules)
{
    expectAll({
        {"fills four 20 px characters a line", kJapanese, 100, 0, "あいうえおかきくけこさし",
         "あいうえ\nおかきく\nけこさし"},
        {"a full stop hangs past the width", kJapanese, 100, 0, "あいうえ。かきくけこさし",
         "あいうえ。\nかきくけ\nこさし"},
        {"no break after an opening bracket", kJapanese, 90, 0, "あいう「えお", "あいう「え\nお"},
        {"line-break tags end lines, CR and LF vanish", kJapanese, 1000, 0, "ab[r]cd\r\nef[br][lr]gh",
         "ab\ncdef\n\ngh"},
        {"trailing blanks and line feeds go", kJapanese, 1000, 0, "abc \u3000 [r][r]", "abc"},
        {"blanks only give nothing", kEnglish, 1000, 0, "   \u3000 ", ""},
        {"invalid UTF-8 cuts the text", kJapanese, 1000, 0, "あい\xFFうえ", "あい"},
        {"an unterminated tag ends the text", kJapanese, 1000, 0, "あい[rubyうえ", "あい"},
        {"lone < is a character", kJapanese, 1000, 0, "a<b>c", "a<b>c"},
    });
}

TEST_F(Wrap, WordLookAhead)
{
    expectAll({
        // English: the blank before a word decides for the whole word and is dropped at the break.
        {"word whose 1.2 width overflows moves", kEnglish, 100, 0, "aaaa bbbbbb", "aaaa\nbbbbbb"},
        {"word that fits stays", kEnglish, 100, 0, "aaaa bbb", "aaaa bbb"},
        // Elsewhere every letter but the last looks ahead at the rest of its Latin word.
        {"Latin word moves before its first letter", kJapanese, 100, 0, "あいうえabc", "あいうえ\nabc"},
        {"Latin word continues", kJapanese, 100, 0, "あいうabc", "あいうabc"},
        // The no-break words stop width breaks everywhere; only the look-ahead breaks.
        {"no-break word", kJapanese, 100, 0, "あいうえおかきくけこさしDrei", "あいうえおかきくけこさし\nDrei"},
    });
}

TEST_F(Wrap, HangWidthMovesPending)
{
    // "」" may not start a line, so it grows the pending unit "え」」」」" past the width.
    expectAll({
        {"pending unit over the hang width moves whole", kJapanese, 100, 120, "あいうえ」」」」か",
         "あいう\nえ」」」」か"},
        {"hang width 0 never moves it", kJapanese, 100, 0, "あいうえ」」」」か", "あいうえ」」」」\nか"},
        {"a hang width not above the width is off", kJapanese, 100, 100, "あいうえ」」」」か", "あいうえ」」」」\nか"},
        {"at the end of the text", kJapanese, 100, 120, "あいうえ」」」」", "あいう\nえ」」」」"},
        {"at a line feed", kJapanese, 100, 120, "あいうえ」」」」[r]か", "あいう\nえ」」」」\nか"},
    });
}

TEST_F(Wrap, RubySplitAcrossLines)
{
    expectAll({
        // Two of four base characters fit: opening tag and two on this line, the rest and the
        // closing tag on the next; the placed width then counts on that line.
        {"ruby split", kJapanese, 100, 0, "あいう[ruby text=よみかた char=4]かきくけこさし",
         "あいう<tvnruby \"よみかた\">かき\nくけ</tvnruby>こさ\nし"},
        {"one-to-one ruby split", kJapanese, 100, 0, "あいう[ruby text=よみかた o2o=true]かきくけ",
         "あいう<tvnrubyA \"よみかた\">かき\nくけ</tvnrubyA>"},
        {"a reading with a Latin letter is never split", kJapanese, 100, 0, "あいう[ruby text=yomi char=4]かきくけ",
         "あいう\n<tvnruby \"yomi\">かきくけ</tvnruby>"},
        {"a unit wider than a line still goes whole to the next", kJapanese, 50, 0,
         "あいう[ruby text=a char=4]かきくけ", "あい\nう\n<tvnruby \"a\">かきくけ</tvnruby>"},
        {"surrogate pairs split whole", kJapanese, 100, 0,
         "あいう[ruby text=よみ char=4]\U0002000B\U0002000B\U0002000B\U0002000B",
         "あいう<tvnruby \"よみ\">\U0002000B\U0002000B\n\U0002000B\U0002000B</tvnruby>"},
        // After placed markup (W > 0) and text (a > 0), a unit whose last candidate character
        // still overflows ends the line and is measured again whole: then it splits, not falls back.
        {"line end before a unit after placed markup", kJapanese, 100, 0,
         "あいう[ruby text=よ char=4]かきくけこ」」[ruby text=よ char=6]さしすせそた",
         "あいう<tvnruby \"よ\">かき\nくけ</tvnruby>こ」」\n<tvnruby \"よ\">さしすせそ\nた</tvnruby>"},
        {"a fitting unit is one pending unit", kJapanese, 100, 0, "あ[ruby text=よ char=2]かきくけ",
         "あ<tvnruby \"よ\">かき</tvnruby>く\nけ"},
    });
}

TEST_F(Wrap, ItalicRunSplitsAfterBlanksUnderEnglishRules)
{
    expectAll({
        {"English", kEnglish, 60, 0, "[font italic=true]aaa bbb ccc[font italic=false]",
         "<tvnitalic>aaa \nbbb \nccc</tvnitalic>"},
        {"other languages", kJapanese, 60, 0, "[font italic=true]aaa bbb ccc[font italic=false]",
         "<tvnitalic>aaa bb\nb ccc</tvnitalic>"},
        // The italic flag starts clear on every call, so the same text gives the same result.
        {"open italic run, first call", kJapanese, 1000, 0, "[font italic=true]ab", "<tvnitalic>ab"},
        {"open italic run, second call", kJapanese, 1000, 0, "[font italic=true]ab", "<tvnitalic>ab"},
    });
}

TEST_F(Wrap, EmptyTextAndNullNode)
{
    std::vector<std::string> voices;
    EXPECT_EQ(TextUtil::wrapText("", &node_, 100, 0, 0, &voices), "");
    EXPECT_EQ(node_.measureCount(), 0);
    EXPECT_EQ(TextUtil::wrapText("a[say storage=v1]b[say]c[say storage=\"v2\"]", nullptr, 100, 0, 0, &voices), "");
    EXPECT_EQ(voices, (std::vector<std::string>{"v1.fcd", "v2.fcd"}));
}

TEST_F(Wrap, LongLinesKeepSurrogatePairsWhole)
{
    // Long lines of supplementary characters, of markup openings without a
    // closing tag, and of a no-break word with words after it.
    std::string pairs;
    std::string openings;
    std::string noBreak = "Nagel ";
    while (pairs.size() < 10000) {
        pairs += "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600あ";
        openings += "<tvnruby \"a\">b<";
        noBreak += "ab ";
    }
    for (const std::int32_t language : {kJapanese, kEnglish, 9}) {
        dravel::fw::setLanguage(language);
        std::string wrapped;
        ASSERT_NO_THROW(wrapped = TextUtil::wrapText(pairs, &node_, 90, 0, 150, nullptr));
        // Only line feeds were put in, each between two whole characters.
        EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'), 100);
        std::erase(wrapped, '\n');
        EXPECT_EQ(wrapped, pairs);
        for (const std::string& text : {openings, noBreak}) {
            ASSERT_NO_THROW(wrapped = TextUtil::wrapText(text, &node_, 100, 0, 150, nullptr));
            EXPECT_FALSE(wrapped.empty());
        }
    }
}

// Counts the bytes it measures and gives up once past its budget, so a wrap
// that works more than its budget fails at once instead of running on.
class BudgetTextNode : public dravel::test::FixedAdvanceTextNode {
public:
    explicit BudgetTextNode(std::size_t budget) : budget_(budget) {}

    void measureTextWithRules(const std::string& text, float& width, float& height, bool ignoreScale) override
    {
        measured_ += text.size();
        if (measured_ > budget_) {
            throw std::length_error("measuring budget spent");
        }
        FixedAdvanceTextNode::measureTextWithRules(text, width, height, ignoreScale);
    }

private:
    std::size_t budget_;
    std::size_t measured_ = 0;
};

TEST_F(Wrap, LongLatinRunLinear)
{
    // Outside English every letter of a run looks ahead at the rest of it:
    // 10 + 1.2 x 10 x rest > 100 while 8 or more letters follow, so each of
    // those letters ends a line, and the last 9 share one.
    constexpr std::size_t kRun = 100 * 1024;
    constexpr std::size_t kTail = 9;
    dravel::fw::setLanguage(kJapanese);
    BudgetTextNode node(32 * kRun);
    std::string wrapped;
    ASSERT_NO_THROW(wrapped = TextUtil::wrapText(std::string(kRun, 'a'), &node, 100, 0, 0, nullptr))
        << "the work grows faster than the run";
    std::string expected = "\n";
    for (std::size_t line = 0; line < kRun - kTail; ++line) {
        expected += "a\n";
    }
    expected.append(kTail, 'a');
    EXPECT_EQ(wrapped, expected);
}

} // namespace text_wrap_test
} // namespace mirel::app::text
