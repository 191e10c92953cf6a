// Display text of a message (the one-line preview of the save lists) and the
// UTF helpers the text utilities share.
#include <iterator>

#include <utf8.h>

#include "game/app/text/TextLayerBase.h"
#include "game/app/text/TextUtil.h"

namespace mirel::app::text::TextUtil {

std::string toDisplayText(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return {};
    }
    const std::u16string work = TextLayerBase::decodeUtf8(text);
    std::u16string display;
    bool italic = false;
    const char16_t* const end = work.data() + work.size();
    for (const char16_t* cursor = work.data(); cursor < end; ++cursor) {
        std::u16string step;
        std::u16string base;
        const std::int32_t tag = parseInlineTags(step, cursor, end, italic, &base, nullptr);
        if (tag == kTagR || tag == kTagBr || tag == kTagLr) {
            break;
        }
        if (tag == kTagRuby) {
            // Both ruby forms keep their base; the reading is left out.
            display += base;
        } else if (tag != kTagFont) {
            display += step;
        }
    }
    trimTrailingBlanks(display);
    return utf16ToUtf8(display);
}

std::string utf16ToUtf8(const std::u16string& text)
{
    std::string bytes;
    utf8::utf16to8(text.begin(), text.end(), std::back_inserter(bytes));
    return bytes;
}

std::int32_t utf8SequenceLength(std::uint8_t leadByte)
{
    if (leadByte < 0x80) {
        return 1;
    }
    if (leadByte < 0xE0) {
        return 2;
    }
    if (leadByte < 0xF0) {
        return 3;
    }
    if (leadByte < 0xF8) {
        return 4;
    }
    return leadByte < 0xFC ? 5 : 6;
}

std::size_t charLengthAt(const char16_t* position, const char16_t* end)
{
    return isLeadSurrogate(*position) && position + 1 < end && isTrailSurrogate(position[1]) ? 2 : 1;
}

} // namespace mirel::app::text::TextUtil
