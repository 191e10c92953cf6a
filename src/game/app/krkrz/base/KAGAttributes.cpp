/*
 * Turns the text attributes of a tag into pointers, codes, flags and numbers. Most readers go
 * through findAttribute, whose null marks an absent key, so absence and an empty value stay
 * distinct. The functions share no state and can be called in any order; text they return points
 * into the map unless it is the caller's fallback. The boolean readers accept different spellings,
 * so one cannot stand in for another without changing how scripts are read.
 */
#include "game/app/krkrz/base/KAGAttributes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string_view>

namespace mirel::app::krkrz {
namespace {

struct PositionWord {
    std::string_view word;
    std::uint16_t code;
};

// Case carries meaning in the codes: 'r' is "right" and 'R' is "rightcenter", so folding a code's
// case would merge two positions.
constexpr std::array<PositionWord, 12> kPositionWords{{
    {"c", 'c'},
    {"center", 'c'},
    {"r", 'r'},
    {"right", 'r'},
    {"rc", 'R'},
    {"rightcenter", 'R'},
    {"l", 'l'},
    {"left", 'l'},
    {"lc", 'L'},
    {"leftcenter", 'L'},
    {"a", 'a'},
    {"all", 'a'},
}};

} // namespace

const char* findAttribute(const KAGAttributeMap& attributes, const char* key)
{
    // The key's length is measured here, so `key` must not be null.
    const auto found = attributes.find(std::string_view(key));
    return found != attributes.end() ? found->second.c_str() : nullptr;
}

std::uint16_t positionCodeOfWord(const std::string& word)
{
    for (const PositionWord& entry : kPositionWords) {
        if (entry.word == word) {
            return entry.code;
        }
    }
    return 0;
}

std::uint16_t getPosAttribute(const KAGAttributeMap& attributes)
{
    const auto pos = attributes.find(std::string_view("pos"));
    return pos != attributes.end() ? positionCodeOfWord(pos->second) : 0;
}

KAGLayerAttributes getLayerAttributes(const KAGAttributeMap& attributes)
{
    // Filled by position, so the order must follow the struct's fields. Swapping layer and storage
    // would still compile, since both are const char*.
    return {findAttribute(attributes, "layer"), getPosAttribute(attributes), findAttribute(attributes, "storage")};
}

bool hasTransitionAttributes(const KAGAttributeMap& attributes)
{
    const char* trans = findAttribute(attributes, "trans");
    const char* rule = findAttribute(attributes, "rule");
    const char* method = findAttribute(attributes, "method");
    // "vague" asks only with a non-zero number; strtol saturates, so any
    // digit run stays non-zero.
    const char* vague = findAttribute(attributes, "vague");
    // "trans" and "time" count even with an empty value, whereas "rule" and "method" need text. A
    // "vague" of "0.5" does not ask: strtol stops at the point and returns 0.
    return (trans && std::string_view(trans) != "false") || (rule && *rule) || (method && *method) ||
           attributes.contains(std::string_view("time")) || (vague && std::strtol(vague, nullptr, 10) != 0);
}

std::int32_t getFlipAttributes(const KAGAttributeMap& attributes)
{
    // A number counts only when it starts the value: no blanks, no sign. Its
    // leading digits decide without being converted, so any length is safe.
    const auto isSet = [&attributes](const char* key) {
        const char* value = findAttribute(attributes, key);
        if (value == nullptr) return false;
        if (std::string_view(value) == "true") return true;
        // The span holds only the leading digits: "007" is set because of its 7, "000" is not, and
        // "-1" or "yes" gives an empty span, which is not set either.
        const std::string_view digits(value, std::strspn(value, "0123456789"));
        return digits.find_first_not_of('0') != std::string_view::npos;
    };
    return (isSet("fliplr") ? 1 : 0) | (isSet("flipud") ? 2 : 0);
}

bool getBoolAttribute(const KAGAttributeMap& attributes, const char* key, bool* found, bool fallback)
{
    const char* value = findAttribute(attributes, key);
    // Written before the value is judged, so a present "false" still reports found.
    if (found) *found = value != nullptr;
    if (!value) return fallback;
    // Only the first character is compared, in lower case. "True" therefore falls through to atoi,
    // reads 0 and gives false; so does an empty value, which does not bring in the fallback.
    if (*value == 't') return true;
    if (*value == 'f') return false;
    return std::atoi(value) != 0;
}

const char* getStringAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t* found,
                               const char* fallback)
{
    const char* value = findAttribute(attributes, key);
    if (found) *found = value != nullptr ? 1 : 0;
    return value != nullptr ? value : fallback;
}

std::int32_t getBothAttribute(const KAGAttributeMap& attributes)
{
    const char* value = findAttribute(attributes, "both");
    if (!value) return 0;
    if (std::string_view(value) == "true") return 1;
    // A sign or blank ends here with 0, so the number below cannot be negative and needs only the
    // upper clamp: "3000000000" becomes 2147483647. The cast keeps bytes above 127 from reaching
    // isdigit as negative values.
    if (!std::isdigit(static_cast<unsigned char>(*value))) return 0;
    // Script digits may run past the int range: saturated.
    return static_cast<std::int32_t>(std::min<long long>(std::strtoll(value, nullptr, 10), INT32_MAX));
}

std::uint32_t readLeadingHex(std::string_view text, std::size_t& digits)
{
    std::uint32_t value = 0;
    digits = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        // Each digit pushes the earlier ones up four bits. "123456789" leaves 0x23456789, while
        // `digits` still counts 9, so the caller can tell that more than eight were read.
        value = (value << 4) | digit;
        ++digits;
    }
    return value;
}

std::int32_t readDecimal(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const char* at = text;
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    while (*at == ' ' || (*at >= '\t' && *at <= '\r')) {
        ++at;
    }
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') {
        ++at;
    }
    // Accumulated as a magnitude one past INT_MAX so that INT_MIN fits.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT32_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)) != 0; ++at) {
        // Growth stops once the limit is reached, though the loop still runs over the remaining
        // digits. A magnitude below 2147483648 times ten plus a digit fits easily in 64 bits, so
        // the sum cannot overflow.
        if (magnitude < kLimit) {
            magnitude = magnitude * 10 + (*at - '0');
        }
    }
    if (negative) {
        // "-2147483648" reaches the limit exactly and gives INT32_MIN. Smaller magnitudes are
        // negated in 64 bits before they are narrowed.
        return magnitude >= kLimit ? INT32_MIN : static_cast<std::int32_t>(-magnitude);
    }
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

std::int32_t decimalAttribute(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? readDecimal(value) : fallback;
}

std::uint8_t backlayModeAttribute(const KAGAttributeMap& attributes)
{
    // Narrowing keeps the value modulo 256: "256" becomes 0 and "-1" becomes 255.
    return static_cast<std::uint8_t>(decimalAttribute(attributes, "backlaymode", 0));
}

bool isTrueAttribute(const KAGAttributeMap& attributes, const char* key)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr && std::string_view(value) == "true";
}

} // namespace mirel::app::krkrz
