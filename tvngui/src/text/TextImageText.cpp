// Reading a request's text: UTF-8 to UTF-16 and the numbers that follow the
// scale and spacing codes. Layout and drawing both read numbers here, so a
// text is never measured one way and drawn another.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include <utf8.h>

#include "TextImageLayout.h"

namespace tvn::gui {

std::int32_t spacingAdvance(float factor, std::int32_t maxAdvance)
{
    const double extra = double(factor) * double(maxAdvance);
    if (!std::isfinite(extra)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(extra, -double(kMaxTextImageSide), double(kMaxTextImageSide)));
}

float readCodeNumber(std::u16string_view text, std::size_t& pos, char16_t closing)
{
    char digits[textcode::kMaxNumberLength + 1] = {};
    std::size_t kept = 0;
    while (pos < text.size() && text[pos] != closing) {
        if (kept < textcode::kMaxNumberLength) {
            // A unit outside ASCII is no digit; cutting it to a byte could
            // make one.
            const char16_t unit = text[pos];
            digits[kept++] = unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        ++pos;
    }
    if (pos < text.size()) {
        ++pos;
    }
    const char* first = digits;
    const char* last = digits + kept;
    while (first < last && (*first == ' ' || *first == '\t')) {
        ++first;
    }
    if (first < last && *first == '+') {
        ++first;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first) {
        return 0.0f;
    }
    return value;
}

std::u16string decodeRequestText(std::string_view utf8)
{
    std::u16string units;
    const auto valid = utf8::find_invalid(utf8.begin(), utf8.end());
    // Sized once: every lead byte gives a unit, a four-byte one two. A long
    // text would otherwise grow the string several times.
    std::size_t count = 0;
    for (auto at = utf8.begin(); at != valid; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
        count += byte >= 0xF0 ? 1 : 0;
    }
    units.reserve(count);
    utf8::unchecked::utf8to16(utf8.begin(), valid, std::back_inserter(units));
    return units;
}

} // namespace tvn::gui
