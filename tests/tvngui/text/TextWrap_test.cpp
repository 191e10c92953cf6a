// Splitting texts into the pieces the line breaker never splits, the
// ellipsis units, and the line breaker and ellipsis over a measurer that
// counts bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "../../../tvngui/src/text/TextLineBreaker.h"
#include "../../../tvngui/src/text/TextWrap.h"

namespace {

using tvn::gui::TextMeasurer;
namespace TextWrap = tvn::gui::TextWrap;

// The bar goes before every piece but the first, so no pieces and a single empty piece both give
// "". That is why the empty text is checked with empty() below.
std::string joined(const std::vector<std::string>& pieces)
{
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out += (i > 0 ? "|" : "") + pieces[i];
    }
    return out;
}

// Turns the two characters backslash and n of a table row into one line break. The search goes on
// just past the break put in, and there is no way to write a literal backslash before an n.
std::string unescaped(std::string text)
{
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

// Every byte is 10 wide (20 with the widget scale applied when that is 2);
// a text is 20 high a line. Records what it was asked.
class ByteMeasurer : public TextMeasurer {
public:
    explicit ByteMeasurer(float scale = 1.0f) : scale_(scale) {}

    // At scale 1 "ab\ncd" gives 20 by 40: the widest line counts, not the sum. An empty text is
    // still 20 high, because splitLines returns one empty line for it.
    std::array<float, 2> measure(const std::string& text, const Options& options) override
    {
        requests.push_back({text, options});
        // The scale touches the width only; the height stays 20 a line whatever the options say.
        const float factor = options.ignoreWidgetScale ? 1.0f : scale_;
        float widest = 0.0f;
        float lines = 0.0f;
        for (const std::string& line : TextWrap::splitLines(text)) {
            widest = std::max(widest, static_cast<float>(line.size()) * 10.0f * factor);
            lines += 1.0f;
        }
        return {widest, lines * 20.0f};
    }
    float widgetScale() const override { return scale_; }

    struct Request {
        std::string text;
        Options options;
    };
    // Kept in the order asked, so a test can check the options of each request or of the last one.
    std::vector<Request> requests;

private:
    float scale_;
};

TEST(TextWrap, PiecesFromTable)
{
    std::istringstream table(dravel::test::readFixture("gui/text/wrap_table.txt"));
    std::string row;
    int rows = 0;
    while (std::getline(table, row)) {
        if (row.empty() || row[0] == '#') {
            continue;
        }
        const std::size_t first = row.find('\t');
        // If the row has no tab, first is npos and first + 1 wraps to 0. The second search then
        // finds nothing either, so the one assertion below covers both missing tabs.
        const std::size_t second = row.find('\t', first + 1);
        ASSERT_NE(second, std::string::npos) << row;
        const int language = std::stoi(row.substr(0, first));
        const std::string text = unescaped(row.substr(first + 1, second - first - 1));
        // The expected column is unescaped as well, so a break inside a piece compares as a real
        // line break.
        EXPECT_EQ(joined(TextWrap::wrapLines(language, text)), unescaped(row.substr(second + 1))) << row;
        ++rows;
    }
    // Without this an empty fixture would pass, as the loop would check nothing.
    EXPECT_GT(rows, 10);
    EXPECT_TRUE(TextWrap::wrapLines(0, "").empty());
}

TEST(TextWrap, UnitsAndLines)
{
    // Languages 0 and 8 give one character a unit here, language 2 a word with the space after it,
    // and a line break is a unit of its own. Some literals are split in two because a hex escape
    // takes every hex digit that follows: "\x80c" would be read as one number.
    const struct {
        int language;
        std::string text;
        std::string units;
    } cases[] = {
        {0, "a\xE3\x81\x82\nb", "a|\xE3\x81\x82|\n|b"},
        {8, "ab", "a|b"},
        {2,
         "one two\nthree\xE3\x80\x80"
         "four",
         "one |two|\n|three\xE3\x80\x80|four"},
        // A byte that cannot begin a character ends the list.
        {0,
         "ab\x80"
         "c",
         "a|b"},
        // A character cut off by the end is taken as far as it goes.
        {0, "a\xE3\x81", "a|\xE3\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joined(TextWrap::splitUnits(c.language, c.text)), c.units) << c.text;
    }
    // The empty line between two breaks counts, which the height in ByteMeasurer relies on.
    EXPECT_EQ(TextWrap::splitLines("a\n\nb").size(), 3u);
    EXPECT_EQ(TextWrap::splitLines("").size(), 1u);
}

TEST(TextWrap, Utf8Counting)
{
    // Continuation bytes, 0xFE and 0xFF begin nothing and give 0, while the old five and six byte
    // leads still have a length.
    const struct {
        unsigned char lead;
        int length;
    } leads[] = {{'a', 1}, {0xE3, 3}, {0x81, 0}, {0xC3, 2}, {0xF0, 4}, {0xF8, 5}, {0xFC, 6}, {0xFE, 0}, {0xFF, 0}};
    for (const auto& c : leads) {
        EXPECT_EQ(TextWrap::utf8SequenceLength(c.lead), c.length) << int(c.lead);
    }
    EXPECT_EQ(TextWrap::utf8CharCount("a\xE3\x81\x82"), 2);
    EXPECT_EQ(TextWrap::utf8CharCount("ab\x80"
                                      "cd"),
              2)
        << "stops at a continuation byte";
    // The explicit length keeps the zero and "cd" inside the view; built from the bare literal it
    // would end at the zero and there would be nothing to stop at.
    EXPECT_EQ(TextWrap::utf8CharCount(std::string_view("ab\0cd", 5)), 2) << "stops at the terminating zero";
    EXPECT_EQ(TextWrap::utf8CharCount("a\xE3"), 2) << "a cut character still counts, nothing is read past the end";
}

TEST(TextWrap, MalformedInputStaysInBounds)
{
    // Stray continuation bytes, a cut character, bytes that begin nothing, the two long forms, and
    // a whole character followed by a stray byte.
    const std::string inputs[] = {
        "\x80\x80\x80",    "abc\xE3\x81", "\xFE\xFF\xFE", "\xF8\x88\x80\x80\x80", "\xFC\x84\x80\x80\x80\x80",
        "\xE3\x81\x8A\x80"};
    for (const std::string& input : inputs) {
        for (int language = 0; language < 12; ++language) {
            std::string rebuilt;
            for (const std::string& piece : TextWrap::wrapLines(language, input)) {
                rebuilt += piece;
            }
            EXPECT_EQ(rebuilt, input) << "every byte is kept in some piece";
            std::string units;
            for (const std::string& unit : TextWrap::splitUnits(language, input)) {
                units += unit;
            }
            // Weaker than the check on the pieces, because splitUnits ends its list at a byte that
            // cannot begin a character and drops the rest.
            EXPECT_TRUE(input.starts_with(units)) << "the units are a prefix of the text";
        }
    }
}

TEST(TextLineBreaker, BreaksBetweenPieces)
{
    ByteMeasurer measurer;
    float width = 75.0f;
    // Pieces "Hello " (60.5 wide), "world/" and "foo": each further piece is
    // too wide for the rest of the line.
    EXPECT_EQ(tvn::gui::breakLines(measurer, {2, false}, "Hello world/foo", width), "Hello \nworld/\nfoo");
    // The width is passed by reference and may come back larger; at scale 1 it must not change.
    EXPECT_EQ(width, 75.0f);
    for (const auto& request : measurer.requests) {
        EXPECT_TRUE(request.options.ignoreWidgetScale && request.options.noLineRules) << request.text;
    }

    // "Hello" needs 50 of 30. A piece is never cut, so it stays whole and only the break goes
    // before it.
    width = 30.0f;
    EXPECT_EQ(tvn::gui::breakLines(measurer, {2, false}, "Hello", width), "\nHello")
        << "a too-wide first piece still gets a leading line break";

    width = 200.0f;
    EXPECT_EQ(tvn::gui::breakLines(measurer, {2, false}, "ab\ncd", width), "ab\ncd") << "forced breaks pass unmeasured";
}

TEST(TextLineBreaker, LeadingIdeographicSpace)
{
    const std::string text =
        "\xE3\x80\x80"
        "abc";
    // The text takes 60 of 500, so no break is added and the flag alone makes the difference.
    for (const bool remove : {false, true}) {
        ByteMeasurer measurer;
        float width = 500.0f;
        const std::string out = tvn::gui::breakLines(measurer, {2, remove}, text, width);
        EXPECT_EQ(out, remove ? "abc" : text) << remove;
    }
}

TEST(TextLineBreaker, WidgetScaleWidensMaxWidth)
{
    ByteMeasurer measurer(2.0f);
    float width = 50.0f;
    // "abcd" is 40.5 unscaled and fits; scaled it takes 80.
    EXPECT_EQ(tvn::gui::breakLines(measurer, {2, false}, "abcd", width), "abcd");
    // The four bytes at 20 each, plus the same 0.5 that is added to the unscaled width.
    EXPECT_FLOAT_EQ(width, 80.5f);
    EXPECT_TRUE(measurer.requests.back().options.noWrap);
}

TEST(TextEllipsis, ShortensByWholeUnits)
{
    // The ellipsis takes 30 of the width, and an exact fit is enough: "bbbb" with it is 40 + 30 =
    // 70 of 70. "abcdef" has 55 - 30 = 25 left, which holds two letters.
    const struct {
        int language;
        std::string text;
        float maxWidth;
        float maxHeight;
        std::string expected;
    } cases[] = {
        {2, "fits", 100.0f, 100.0f, "fits"},
        // ". ." is 30 wide: "one " (40) fits 75, "two " would not.
        {2, "one two three", 75.0f, 100.0f, "one . ."},
        {0, "abcdef", 55.0f, 100.0f, "ab. ."},
        // Two lines fit the height; the last kept one is cut.
        {0, "aaaa\nbbbbbbbb\ncc", 70.0f, 40.0f, "aaaa\nbbbb. ."},
        // Not even the first unit of the last kept line fits: unchanged.
        {2, "a\nbbbbbbbbbb\ncc", 70.0f, 40.0f, "a\nbbbbbbbbbb\ncc"},
        // Not one line fits the height.
        {2, "a\nb", 100.0f, 10.0f, ""},
        {2, "", 10.0f, 10.0f, ""},
    };
    for (const auto& c : cases) {
        ByteMeasurer measurer;
        // A copy for each row, since addEllipsis takes the width by reference and may widen it.
        float width = c.maxWidth;
        EXPECT_EQ(tvn::gui::addEllipsis(measurer, {c.language, false}, c.text, width, c.maxHeight), c.expected)
            << c.text;
    }
}

TEST(TextEllipsis, WidgetScaleWidensOnlyWrappingNodes)
{
    for (const bool wrap : {false, true}) {
        ByteMeasurer measurer(2.0f);
        // The scaled 80 exceeds 70, so the ellipsis is added. The units are fitted unscaled, 40 +
        // 30 = 70, so "abcd" stays whole in front of it.
        float width = 70.0f;
        // Unscaled "abcd" (40) fits; scaled it takes 80.
        EXPECT_EQ(tvn::gui::addEllipsis(measurer, {2, wrap}, "abcd", width, 100.0f), "abcd. .")
            << "the plain measurement uses the widget scale";
        // The result is 7 bytes long, at 20 each 140, plus 0.5. Without wrapping the caller's
        // width is left alone.
        EXPECT_FLOAT_EQ(width, wrap ? 140.5f : 70.0f) << wrap;
    }
}

} // namespace
