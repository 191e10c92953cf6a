// The numerical node's text setters. Every result is built in a work text
// that holds no more than an accepted text and counts what does not fit, so
// an overlong result is refused with its true length and nothing is written
// past a buffer, whatever NumFigure or the value asks for.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "orlet/OlLogger.h"
#include "NumericalNode.h"

namespace tvn::gui {
namespace {

constexpr const char* kSetNumberOverflow = "NumericalNode::setNumber 桁数オーバー %d > %d\n";
constexpr const char* kSetFractionOverflow = "NumericalNode::setFraction 桁数オーバー %d > %d\n";
constexpr const char* kSetSeparatedOverflow = "NumericalNode::setSeparatedNumber 桁数オーバー %d > %d\n";
constexpr const char* kSetPriceOverflow = "NumericalNode::setPrice 桁数オーバー %d > %d\n";

// The padding character: a position drawn as a (halftone) zero.
constexpr char kPadding = 'p';

// A result under construction: keeps the first characters up to one past
// the limit and counts the rest.
class NumericalWorkText {
public:
    void append(char c)
    {
        if (length_ < chars_.size()) {
            chars_[length_] = c;
        }
        ++length_;
    }
    void appendRepeated(char c, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            append(c);
        }
    }
    void append(std::string_view text)
    {
        for (const char c : text) {
            append(c);
        }
    }
    // Only meaningful up to the limit: longer texts are refused anyway.
    const char* data() const { return chars_.data(); }
    std::size_t length() const { return length_; }

private:
    std::array<char, NumericalNode::kMaxTextLength + 1> chars_{};
    std::size_t length_ = 0;
};

// The decimal digits of |value|; the most negative value has its own.
class AbsoluteDigits {
public:
    explicit AbsoluteDigits(std::int32_t value)
    {
        const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
        length_ = static_cast<std::size_t>(std::to_chars(chars_, chars_ + sizeof chars_, magnitude).ptr - chars_);
    }
    std::string_view view() const { return {chars_, length_}; }
    std::size_t size() const { return length_; }
    char operator[](std::size_t i) const { return chars_[i]; }

private:
    char chars_[20] = {};
    std::size_t length_ = 0;
};

// `digits` behind 'p' up to `positions` characters; more digits are written
// in full.
void appendPadded(NumericalWorkText& work, const AbsoluteDigits& digits, std::size_t positions)
{
    work.appendRepeated(kPadding, positions - std::min(positions, digits.size()));
    work.append(digits.view());
}

} // namespace

void NumericalNode::storeText(const char* text, std::size_t length, const char* format)
{
    if (length > kMaxTextLength) {
        orlet::OlLogger::warn(format, static_cast<int>(std::min<std::size_t>(length, INT32_MAX)),
                              static_cast<int>(kMaxTextLength));
        return;
    }
    std::memcpy(text_.data(), text, length);
    text_[length] = '\0';
}

void NumericalNode::setNumber(const char* text)
{
    if (text != nullptr) {
        storeText(text, std::strlen(text), kSetNumberOverflow);
    }
}

void NumericalNode::setNumberValue(std::int32_t value)
{
    // The sign is never shown.
    const AbsoluteDigits digits(value);
    NumericalWorkText work;
    appendPadded(work, digits, zeroPadding_ ? numFigure_ : 0);
    // As setNumber, whose warning it shares.
    storeText(work.data(), work.length(), kSetNumberOverflow);
}

void NumericalNode::setFraction(std::int32_t numerator, std::int32_t denominator)
{
    const AbsoluteDigits top(numerator);
    const AbsoluteDigits bottom(denominator);
    std::size_t half = 0;
    if (zeroPadding_) {
        // Fewer than three figures leave no room for both sides and the
        // slash: no text is defined for them, so the old one stays.
        if (numFigure_ < 3) {
            return;
        }
        half = (numFigure_ - 1u) / 2u;
        if (half > 3) {
            half -= half / 3 - 1;
        }
    }
    NumericalWorkText work;
    appendPadded(work, top, half);
    work.append('/');
    appendPadded(work, bottom, half);
    storeText(work.data(), work.length(), kSetFractionOverflow);
}

void NumericalNode::setSeparatedNumber(std::int32_t style, std::int32_t value)
{
    const AbsoluteDigits digits(value);
    const char separator = style == 3 ? '.' : ',';
    std::size_t positions = digits.size();
    if (zeroPadding_) {
        const std::size_t figures = numFigure_;
        // The figures less the separators they will hold.
        const std::size_t padded = figures < 4 ? figures : figures - (figures / 3 - 1);
        // Digits beyond the padded positions are grouped as well, so a value
        // too wide for NumFigure still reads right.
        positions = std::max(padded, digits.size());
    }
    const std::size_t padding = positions - digits.size();
    // Padding positions count as digits, so separators fall between them too.
    NumericalWorkText work;
    for (std::size_t i = 0; i < positions; ++i) {
        if (i > 0 && (positions - i) % 3 == 0) {
            work.append(separator);
        }
        work.append(i < padding ? kPadding : digits[i - padding]);
    }
    storeText(work.data(), work.length(), kSetSeparatedOverflow);
}

void NumericalNode::setPrice(std::int32_t currency, float value)
{
    // An infinite or undefined value has no digits to group.
    if (!std::isfinite(value)) {
        return;
    }
    const double amount = value;
    // Every finite float fits: at most 39 integer digits, a sign and ".00".
    char formatted[64];
    const int written =
        std::snprintf(formatted, sizeof formatted, std::ceil(amount) != std::floor(amount) ? "%.2f" : "%.f", amount);
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof formatted) {
        return;
    }
    const auto length = static_cast<std::size_t>(written);
    // The integer digits by the value's magnitude, kept within the
    // formatted integer part (below 1 the logarithm would count none or
    // fewer, and the grouping would start before the text).
    const std::size_t integerPart = std::strcspn(formatted, ".");
    std::size_t integerDigits = 1;
    if (amount > 0.0) {
        const auto counted = static_cast<long>(std::log10(amount)) + 1;
        integerDigits = static_cast<std::size_t>(std::max(1L, counted));
    }
    integerDigits = std::min(integerDigits, std::max<std::size_t>(integerPart, 1));

    const char separator = currency == 3 ? '.' : ',';
    NumericalWorkText grouped;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = formatted[i];
        if (i < integerDigits) {
            if (i > 0 && (integerDigits - i) % 3 == 0) {
                grouped.append(separator);
            }
            grouped.append(c);
        } else {
            grouped.append(currency == 3 && c == '.' ? ',' : c);
        }
    }
    if (grouped.length() > kMaxTextLength) {
        orlet::OlLogger::warn(kSetPriceOverflow, static_cast<int>(grouped.length()), static_cast<int>(kMaxTextLength));
        return;
    }
    static constexpr char kCurrencyLetters[] = {'u', 'y', 'd', 'e'};
    if (currency < 0 || currency >= static_cast<std::int32_t>(sizeof kCurrencyLetters)) {
        return;
    }
    // The letter and up to 18 characters of the grouped price.
    const std::size_t kept = std::min(grouped.length(), kMaxTextLength - 1);
    text_[0] = kCurrencyLetters[currency];
    std::memcpy(text_.data() + 1, grouped.data(), kept);
    text_[kept + 1] = '\0';
}

void NumericalNode::getTextOrigin(float& x, float& y) const
{
    const Pair origin = originFor(std::strlen(text_.data()));
    x = origin[0] + getPosition()[0];
    y = origin[1] + getPosition()[1];
}

} // namespace tvn::gui
