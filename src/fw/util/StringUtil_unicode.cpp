// UTF-8 / UTF-16 conversions of StringUtil.
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::StringUtil {
namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

void reportMalformed(int line)
{
    assertionFailed(__FILE__, line, nullptr, "false");
}

// Code point of a packed 1- to 4-byte sequence; codes outside the four
// ranges assert and give 0.
std::uint32_t codePointOf(std::uint32_t code)
{
    if (code < 0x80) return code;
    if (code >= 0xC000 && code <= 0xDFFF) return (code >> 8 & 0x1F) << 6 | (code & 0x3F);
    if (code >= 0xE00000 && code <= 0xEFFFFF)
        return (code >> 16 & 0x0F) << 12 | (code >> 8 & 0x3F) << 6 | (code & 0x3F);
    if ((code >> 27) == 0x1E)
        return (code >> 24 & 0x07) << 18 | (code >> 16 & 0x3F) << 12 | (code >> 8 & 0x3F) << 6 | (code & 0x3F);
    reportMalformed(__LINE__);
    return 0;
}

} // namespace

int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    if ((lead & 0xFE) == 0xFC) return 6;
    return 0;
}

bool isUtf8(std::string_view text, bool& isAscii)
{
    isAscii = true;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x80) isAscii = false;
        const int length = utf8SequenceLength(lead);
        if (length == 0 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        i += length;
    }
    return true;
}

Utf8Char decodeUtf8Char(std::string_view text)
{
    if (text.empty()) return {};
    const int length = utf8SequenceLength(static_cast<unsigned char>(text[0]));
    if (length == 0 || length > 4) {
        reportMalformed(__LINE__);
        return {0, std::uint8_t(length)};
    }
    if (std::size_t(length) > text.size()) return {};
    std::uint32_t code = 0;
    for (int k = 0; k < length; ++k) code = code << 8 | static_cast<unsigned char>(text[k]);
    return {code, std::uint8_t(length)};
}

int utf8CharToUtf16(Utf8Char ch, char16_t& first, char16_t& second)
{
    const std::uint32_t codePoint = codePointOf(ch.code);
    if (codePoint > 0xFFFF) {
        const std::uint32_t offset = codePoint - 0x10000;
        first = char16_t(0xD800 + (offset >> 10 & 0x3FF));
        second = char16_t(0xDC00 + (offset & 0x3FF));
        return 2;
    }
    first = char16_t(codePoint);
    return 1;
}

Utf8Char utf16ToUtf8Char(char16_t unit, char16_t next, int& consumed)
{
    std::uint32_t codePoint = unit;
    consumed = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // Combined with whatever follows, as the original conversion does.
        codePoint = 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + ((std::uint32_t(next) - 0xDC00) & 0x3FF);
        consumed = 2;
    }
    if (codePoint < 0x80) return {codePoint, 1};
    if (codePoint < 0x800) return {(0xC0 | codePoint >> 6) << 8 | (0x80 | (codePoint & 0x3F)), 2};
    if (codePoint < 0x10000)
        return {(0xE0 | codePoint >> 12) << 16 | (0x80 | (codePoint >> 6 & 0x3F)) << 8 | (0x80 | (codePoint & 0x3F)),
                3};
    return {(0xF0 | codePoint >> 18) << 24 | (0x80 | (codePoint >> 12 & 0x3F)) << 16 |
                (0x80 | (codePoint >> 6 & 0x3F)) << 8 | (0x80 | (codePoint & 0x3F)),
            4};
}

std::u16string utf8ToWide(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const Utf8Char ch = decodeUtf8Char(text.substr(position));
        if (ch.code == 0) break; // NUL, a byte that cannot lead, or a cut-off sequence
        char16_t first = 0, second = 0;
        if (utf8CharToUtf16(ch, first, second) == 2) {
            wide.push_back(first);
            wide.push_back(second);
        } else {
            wide.push_back(first);
        }
        position += ch.length;
    }
    return wide;
}

std::string wideToUtf8(std::u16string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != 0;) {
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        int consumed = 1;
        // Code points never exceed U+10FFFF here, so every encoding is 1 to 4 bytes.
        const Utf8Char ch = utf16ToUtf8Char(text[i], next, consumed);
        for (int k = ch.length - 1; k >= 0; --k) utf8.push_back(char(ch.code >> (8 * k) & 0xFF));
        i += consumed;
    }
    return utf8;
}

std::string utf8ToConsole(std::string_view text)
{
    return std::string(text);
}

std::string consoleToUtf8(std::string_view text)
{
    return std::string(text);
}

std::string ensureUtf8(std::string_view text)
{
    bool isAscii = false;
    if (isUtf8(text, isAscii)) return std::string(text);
    return consoleToUtf8(text);
}

} // namespace dravel::fw::StringUtil
