#pragma once
// The runtime's string and number values. An FLString is a byte text that
// may also be null (the scripting model's null string); the concatenations
// join raw texts, so a null operand adds nothing, while the text form of a
// null string on its own is "null".
#include <cstdint>
#include <ostream>
#include <string>

namespace dravel::fl {

// The scripting model's Number: one 64-bit IEEE value.
using FLNumber = double;

class FLString {
public:
    // Null: empty text, null flag set.
    FLString() = default;
    // Null when `text` is absent, otherwise the text (possibly empty).
    FLString(const char* text);
    // Never null; any bytes, zero bytes included, are kept.
    explicit FLString(std::string text);

    bool isNull() const { return null_ != 0; }
    // The characters, empty for a null string.
    const std::string& text() const { return text_; }
    // The text, or "null" for a null string.
    std::string textForm() const;

    // Two fields whose meaning the runtime never gave; every operation stores
    // -1 and 0 in them, and copies carry them.
    std::int32_t integerField() const { return integer_; }
    std::uint8_t flagByte() const { return flag_; }

private:
    std::string text_;
    std::int32_t integer_ = -1;
    std::uint8_t flag_ = 0;
    std::uint8_t null_ = 1;
};

// Writes the text form.
std::ostream& operator<<(std::ostream& out, const FLString& value);

// Raw texts joined; never null. An absent `left` or `right` adds nothing.
FLString operator+(const char* left, const FLString& right);
FLString operator+(const FLString& left, const char* right);
FLString operator+(const FLString& left, const FLString& right);

// General notation with 16 significant digits (plain for decimal exponents
// -4 to 15), without trailing fraction zeros or a bare point; "Infinity",
// "-Infinity" and "NaN" for the values that have no digits.
std::string numberText(FLNumber value);

} // namespace dravel::fl
