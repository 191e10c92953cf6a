// Rich-text tags into control codes: the tag table in
// fixtures/gui/text/rich_tags.txt, and the conversions' own results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "../../../tvngui/src/text/GuiRichTags.h"

namespace rich_tags_test {

using tvn::gui::convertColorEndTags;
using tvn::gui::convertColorTags;
using tvn::gui::convertRichTags;

struct TagCase {
    int line = 0;
    std::string text;
    std::string bytes;
    bool hasRuby = false;
};

// The bytes of a case's right side (see the table's header); false when a
// token is neither a byte, a literal, "same" nor a final "ruby".
bool parseBytes(const std::string& text, const std::string& spec, TagCase& out)
{
    std::size_t at = 0;
    while (at < spec.size()) {
        if (spec[at] == ' ') {
            ++at;
        } else if (spec[at] == '\'') {
            const std::size_t close = spec.find('\'', at + 1);
            if (close == std::string::npos) {
                return false;
            }
            out.bytes += spec.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const std::size_t end = std::min(spec.find(' ', at), spec.size());
            const std::string token = spec.substr(at, end - at);
            if (token == "same") {
                out.bytes += text;
            } else if (token == "ruby" && end == spec.size()) {
                out.hasRuby = true;
            } else if (token.size() == 2 && std::isxdigit(static_cast<unsigned char>(token[0])) &&
                       std::isxdigit(static_cast<unsigned char>(token[1]))) {
                out.bytes += static_cast<char>(std::stoi(token, nullptr, 16));
            } else {
                return false;
            }
            at = end;
        }
    }
    return true;
}

std::vector<TagCase> readTable(const std::string& content)
{
    std::vector<TagCase> cases;
    std::istringstream lines(content);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t arrow = line.rfind(" => ");
        TagCase tagCase;
        tagCase.line = number;
        tagCase.text = line.substr(0, arrow);
        if (arrow == std::string::npos || !parseBytes(tagCase.text, line.substr(arrow + 4), tagCase)) {
            ADD_FAILURE() << "rich_tags.txt line " << number << " is not a case: " << line;
            continue;
        }
        cases.push_back(tagCase);
    }
    return cases;
}

// The three conversions in the order a text node runs them.
std::string convertAsTextNode(std::string text, bool& hasRuby)
{
    if (convertColorTags(text)) {
        convertColorEndTags(text);
    }
    convertRichTags(text, hasRuby);
    return text;
}

TEST(RichTags, TagsTable)
{
    const std::vector<TagCase> cases = readTable(dravel::test::readFixture("gui/text/rich_tags.txt"));
    ASSERT_FALSE(cases.empty());
    for (const TagCase& tagCase : cases) {
        SCOPED_TRACE("rich_tags.txt line " + std::to_string(tagCase.line) + ": " + tagCase.text);
        bool hasRuby = false;
        EXPECT_EQ(convertAsTextNode(tagCase.text, hasRuby), tagCase.bytes);
        EXPECT_EQ(hasRuby, tagCase.hasRuby);
    }
}

TEST(RichTags, RubyReadingDropsByte)
{
    // Whatever follows the reading's closing quotation mark goes, even when
    // it is not the tag's ">" or is the first byte of a character.
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"<tvnruby \"kana\"X\xe6\xbc\xa2</tvnruby>", "\x11kana\x11\xe6\xbc\xa2\x12"},
        {"<tvnrubyA \"r\"\xe6\xbc\xa2z</tvnrubyA>", "\x13r\x13\xbc\xa2z\x12"},
        {"<tvnruby \"\">>b</tvnruby>", "\x11\x11>b\x12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        bool hasRuby = false;
        convertRichTags(text, hasRuby);
        EXPECT_EQ(text, c.bytes);
        EXPECT_TRUE(hasRuby);
    }
}

TEST(RichTags, ConversionsReportWhatTheyFound)
{
    std::string text = "<tvnitalic>plain";
    bool hasRuby = true;
    convertRichTags(text, hasRuby);
    EXPECT_TRUE(hasRuby) << "a text without ruby leaves the flag as it was";

    std::string cut = "<font color=\"#FF00";
    EXPECT_FALSE(convertColorTags(cut));
    std::string none = "a</font>";
    EXPECT_FALSE(convertColorTags(none));
    // The closing pass on its own converts whatever it finds.
    EXPECT_TRUE(convertColorEndTags(none));
    EXPECT_EQ(none, "a\x03");
    std::string plain = "</fontx>";
    EXPECT_FALSE(convertColorEndTags(plain));
    EXPECT_EQ(plain, "</fontx>");
}

} // namespace rich_tags_test
