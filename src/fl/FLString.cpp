/*
 * Implements a string that can also be null, its joining and printing, and the text form of
 * numbers. A null string prints as "null" but joins as empty text, and the result of a join is
 * never null.
 */
#include "dravel/flcore/FLString.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace dravel::fl {

FLString::FLString(const char* text)
{
    // A null pointer leaves the string in its null state, whereas "" makes an empty string that is
    // not null.
    if (text != nullptr) {
        text_ = text;
        null_ = 0;
    }
}

FLString::FLString(std::string text) : text_(std::move(text)), null_(0) {}

std::string FLString::textForm() const
{
    return isNull() ? std::string("null") : text_;
}

std::ostream& operator<<(std::ostream& out, const FLString& value)
{
    return out << (value.isNull() ? std::string_view("null") : std::string_view(value.text()));
}

FLString operator+(const char* left, const FLString& right)
{
    // std::string must not be built from a null pointer, so null counts as empty here.
    std::string joined = left != nullptr ? left : "";
    joined += right.text();
    return FLString(std::move(joined));
}

FLString operator+(const FLString& left, const char* right)
{
    std::string joined = left.text();
    if (right != nullptr) joined += right;
    return FLString(std::move(joined));
}

FLString operator+(const FLString& left, const FLString& right)
{
    return FLString(left.text() + right.text());
}

std::string numberText(FLNumber value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The general form already leaves out trailing fraction zeros and a bare
    // point, and keeps exponent digits; to_chars writes it without the
    // process locale's decimal separator.
    char digits[32];
    // Sixteen significant digits hide the last rounding noise: 0.1 + 0.2 gives 0.3, and 1e21 gives
    // 1e+21. The longest result, with sign and exponent, fits well within 32 bytes.
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 16);
    return std::string(digits, written.ptr);
}

} // namespace dravel::fl
