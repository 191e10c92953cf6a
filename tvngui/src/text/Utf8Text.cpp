#include "Utf8Text.h"

#include <algorithm>
#include <cstdint>

namespace tvn::gui {
namespace {

// Bytes of the sequence a lead byte starts: 1 to 4, or 5 and 6 for the old
// long forms when they are accepted; 0 for a continuation byte, 0xFE, 0xFF.
std::size_t sequenceLength(unsigned char lead, bool longForms)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    if (longForms && (lead & 0xFC) == 0xF8) {
        return 5;
    }
    if (longForms && (lead & 0xFE) == 0xFC) {
        return 6;
    }
    return 0;
}

// The smallest code point of each standard sequence length: a shorter form
// would do for anything below it, and an overlong form is refused.
constexpr std::int32_t kShortestForLength[] = {0, 0, 0x80, 0x800, 0x10000};

// The code point of the sequence of `length` bytes at the start of `bytes`;
// -1 when a continuation byte is missing or, in the standard forms of up to
// four bytes, the form is overlong, names a surrogate or lies past U+10FFFF.
// The old five- and six-byte forms are taken as they come.
std::int32_t decodeSequence(std::string_view bytes, std::size_t length)
{
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    std::int32_t code = static_cast<unsigned char>(bytes[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (length > 4) {
        return code;
    }
    const bool overlong = code < kShortestForLength[length];
    const bool outsideUnicode = code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
    return overlong || outsideUnicode ? -1 : code;
}

// The length of the character at `offset`, 0 when its lead is invalid, the
// sequence runs past the end of the text or is not a valid sequence.
std::size_t characterAt(std::string_view text, std::size_t offset, bool longForms)
{
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[offset]), longForms);
    if (length == 0 || length > text.size() - offset) {
        return 0;
    }
    return decodeSequence(text.substr(offset, length), length) >= 0 ? length : 0;
}

// The code point of the first character of `rest`; -1 when there is none.
std::int32_t firstCodePoint(std::string_view rest)
{
    if (rest.empty()) {
        return -1;
    }
    const std::size_t length = characterAt(rest, 0, false);
    return length == 0 ? -1 : decodeSequence(rest, length);
}

std::size_t findQuote(std::string_view text, std::size_t start, std::string_view wideMark)
{
    std::size_t found = std::string_view::npos;
    if (start < text.size()) {
        found = text.find('"', start);
    }
    if (text.size() >= wideMark.size() && start <= text.size() - wideMark.size()) {
        found = std::min(found, text.find(wideMark, start));
    }
    return found;
}

} // namespace

std::size_t utf8Length(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t offset = 0; offset < text.size(); ++characters) {
        const std::size_t length = characterAt(text, offset, false);
        if (length == 0) {
            return 0;
        }
        offset += length;
    }
    return characters;
}

std::string utf8Substr(std::string_view text, int first, int count)
{
    if (count == 0 || text.empty()) {
        return {};
    }
    // 64-bit so that first + count cannot overflow.
    const std::int64_t last = std::int64_t{first} + count;
    std::size_t start = std::string_view::npos;
    std::size_t end = std::string_view::npos;
    std::int64_t index = 0;
    for (std::size_t offset = 0; offset < text.size(); ++index) {
        const std::size_t length = characterAt(text, offset, true);
        if (length == 0) {
            return {};
        }
        if (count == -1 || index <= last) {
            end = offset;
        }
        if (index == first) {
            start = offset;
        }
        offset += length;
        if (offset == text.size() && (count == -1 || index + 1 <= last)) {
            end = offset;
        }
    }
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
        return {};
    }
    return std::string(text.substr(start, end - start));
}

std::vector<std::string> splitString(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string> pieces;
    // An empty delimiter would be found at the same place for ever.
    if (!delimiter.empty()) {
        for (std::size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter)) {
            pieces.emplace_back(text.substr(0, at));
            text.remove_prefix(at + delimiter.size());
        }
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> splitUtf8Chunks(std::string_view text, int n)
{
    std::vector<std::string> pieces;
    // An invalid text counts 0 characters and stays whole; with n below 1
    // nothing would be cut off.
    std::size_t remaining = utf8Length(text);
    if (n <= 0) {
        remaining = 0;
    }
    const auto chunk = static_cast<std::size_t>(n);
    // One forward pass: a valid text stays valid at every character boundary.
    while (remaining > chunk) {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < chunk; ++i) {
            bytes += characterAt(text, bytes, false);
        }
        pieces.emplace_back(text.substr(0, bytes));
        text.remove_prefix(bytes);
        remaining -= chunk;
    }
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> splitLongWordsAtHyphen(const std::vector<std::string>& words)
{
    std::vector<std::string> result;
    for (const std::string& word : words) {
        if (utf8Length(word) <= kLongWordCharacters) {
            result.push_back(word);
            continue;
        }
        std::vector<std::string> pieces = splitString(word, "-");
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            pieces[i] += '-';
        }
        result.insert(result.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    }
    return result;
}

std::vector<std::string> splitLongWordsIntoChunks(const std::vector<std::string>& words)
{
    std::vector<std::string> result;
    for (const std::string& word : words) {
        if (utf8Length(word) <= kLongWordCharacters) {
            result.push_back(word);
            continue;
        }
        std::vector<std::string> pieces = splitUtf8Chunks(word, 4);
        result.insert(result.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    }
    return result;
}

std::size_t findOpenQuote(std::string_view text, std::size_t start)
{
    return findQuote(text, start, "\xE3\x80\x8E");
}

std::size_t findCloseQuote(std::string_view text, std::size_t start)
{
    return findQuote(text, start, "\xE3\x80\x8F");
}

bool isJapaneseTrailingChar(std::string_view rest)
{
    const std::int32_t code = firstCodePoint(rest);
    if (code >= 0x3001 && code <= 0x303F) {
        return code != 0x3008 && code != 0x300C && code != 0x300E;
    }
    if (code >= 0x2010 && code <= 0x203F) {
        return code != 0x201C && code != 0x201D;
    }
    if (code >= 0xFF01 && code <= 0xFF1F) {
        return code < 0xFF10 || code > 0xFF19;
    }
    return (code >= 0x3041 && code <= 0x3093) || (code >= 0xFE10 && code <= 0xFE2B);
}

bool isHonorificPrefix(std::string_view rest)
{
    const std::int32_t code = firstCodePoint(rest);
    return code == 0x304A || code == 0x3054;
}

} // namespace tvn::gui
