/*
 * Checks the TextUtil helpers that turn tagged UTF-8 into a plain preview, convert UTF-16 to UTF-8
 * and measure characters from their leading unit. Each test runs a table of literals through a
 * static call and shares no state with the others. Expected non-ASCII output is spelled as raw
 * UTF-8 bytes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utf8.h>

#include "game/app/text/TextUtil.h"

namespace display_text_test {

namespace TextUtil = mirel::app::text::TextUtil;

TEST(DisplayText, PreviewOfMessageText)
{
    EXPECT_EQ(TextUtil::toDisplayText(nullptr), "");
    // Literals such as "ab\xFF" "cd" are split because a hex escape swallows every hex digit after
    // it, so an adjoining c or d would become part of the escape.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"[r]abc", ""},
        {"ab[r]cd", "ab"},
        {"ab[br]cd", "ab"},
        {"ab[lr]cd", "ab"},
        {"ab[nr]cd", "abcd"},
        {"[ruby text=x char=2]abc[r]def", "abc"},
        {"[ruby text=ab o2o=1]xyz", "xyz"}, // the one-to-one base stays too
        {"[font italic=true]ab[font italic=false]c", "abc"},
        {"a[heart]b[line len=10]",
         "a\xE2\x86\xBA"
         "b\xE2\x86\xB4\xE2\x86\xAC"},
        {"ab \xE3\x80\x80 ", "ab"},
        {"a b[r]", "a b"},
        {"   ", ""},
        {"a\r\nb", "ab"},
        {"ab[unknown x=1]c", "abc"},
        {"ab[say storage=v]c", "abc"},
        {"ab[c d", "ab"}, // an unterminated tag ends the text
        {"ab\xFF"
         "cd",
         "ab"}, // invalid UTF-8 cuts the text
        {"ab\xED\xA0\x80"
         "cd",
         "ab"}, // an encoded surrogate is invalid
        {"a[line len=x1]b", "ab"},
        {"[ruby text=x]\xF0\x9F\x98\x80"
         "b",
         "\xF0\x9F\x98\x80"
         "b"},
    };
    for (const auto& [text, display] : cases) {
        EXPECT_EQ(TextUtil::toDisplayText(text), display) << text;
    }
}

TEST(DisplayText, Utf16ToUtf8)
{
    EXPECT_EQ(TextUtil::utf16ToUtf8(u"a\u00E9\u3042\U0001F600"), "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
    EXPECT_TRUE(TextUtil::utf16ToUtf8(u"").empty());
    // The three strings are a trail without a lead, a lead ending the text, and a lead followed by
    // an ordinary unit.
    for (const std::u16string& lone :
         {std::u16string(1, u'\xDC00'), std::u16string(u"a") + u'\xD800', std::u16string(1, u'\xD800') + u'a'}) {
        EXPECT_THROW(TextUtil::utf16ToUtf8(lone), utf8::invalid_utf16);
    }
}

TEST(DisplayText, Utf8SequenceLengthAndPairLength)
{
    // The pairs sit on the edges of each range: 0x7F still gives 1, while 0x80 to 0xDF give 2,
    // continuation bytes included.
    const std::pair<std::uint8_t, std::int32_t> leads[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 2}, {0xC3, 2},
                                                           {0xDF, 2}, {0xE3, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4},
                                                           {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
    for (const auto& [lead, length] : leads) {
        EXPECT_EQ(TextUtil::utf8SequenceLength(lead), length) << static_cast<int>(lead);
    }
    // Four code units: the emoji's lead and trail at 0 and 1, the letter at 2, a lone lead at 3.
    const std::u16string text = std::u16string(u"\U0001F600a") + u'\xD800';
    const char16_t* end = text.data() + text.size();
    EXPECT_EQ(TextUtil::charLengthAt(text.data(), end), 2u);
    EXPECT_EQ(TextUtil::charLengthAt(text.data() + 1, end), 1u); // a trail alone
    EXPECT_EQ(TextUtil::charLengthAt(text.data() + 2, end), 1u);
    EXPECT_EQ(TextUtil::charLengthAt(text.data() + 3, end), 1u); // a lead at the end
}

} // namespace display_text_test
