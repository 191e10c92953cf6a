#include <string>

#include <gtest/gtest.h>

#include "game/app/text/TextLayerBase.h"

namespace text_layer_base_test {

using mirel::app::text::TextLayerBase;

TEST(DecodeUtf8, StopsAtTheFirstInvalidSequence)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", u"a\u00E9\u3042\U0001F600"},
        {"ab\xC3", u"ab"}, // cut inside a sequence
        {"ab\x80"
         "cd",
         u"ab"}, // a stray continuation byte
        {"a\xC0\xAF"
         "b",
         u"a"}, // overlong
        {"a\xF4\x90\x80\x80"
         "b",
         u"a"}, // past U+10FFFF
        {"a\xED\xA0\x80"
         "b",
         u"a"},                // a lone surrogate encoded in UTF-8
        {"\xF0\x9F\x98", u""}, // a four-byte sequence cut short
        {"", u""},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(TextLayerBase::decodeUtf8(text), decoded);
    }
}

} // namespace text_layer_base_test
