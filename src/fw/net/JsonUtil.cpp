/*
 * Reads loosely typed JSON values as C++ integers, booleans and strings, converting between kinds
 * when a server sends a number as text or the reverse. The conversions switch on the kind the
 * value is stored as, and a kind they cannot convert, such as null or an array, gives the default,
 * zero or false. The lookups by key share one helper that turns a null pointer, a value that is no
 * object and a missing key into the same null result, then pass a found value to the matching
 * conversion. No state is kept between calls.
 */
#include "dravel/fw/net/JsonUtil.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::net::JsonUtil {
namespace {

using Type = nlohmann::json::value_t;

// An object nested deeper than this is no answer of our servers; writing its
// text would recurse once per level and could run out of stack.
constexpr std::size_t kMaxTextDepth = 512;

// Formatted input: 0 when no number begins the text, the nearest limit when
// the number is out of range, reading stops at the first character that does
// not fit.
template <typename Integer>
Integer readInteger(const std::string& text)
{
    if (text.empty()) return 0;
    std::istringstream in(text);
    // The classic locale has no digit grouping, so "1,000" reads as 1 whatever global locale the
    // program has set.
    in.imbue(std::locale::classic());
    Integer value = 0;
    in >> value;
    return value;
}

// Toward zero, saturating: a server's 1e300 or NaN must not reach a
// conversion whose result is undefined.
template <typename Integer>
Integer truncateSaturating(double value)
{
    // NaN compares false with everything, so it would pass both range checks below and reach the
    // cast.
    if (std::isnan(value)) return 0;
    // 2^digits is the first value past the maximum, exactly representable.
    const double upper = std::ldexp(1.0, std::numeric_limits<Integer>::digits);
    // For int32 the bound is 2147483648.0, so 2147483647.5 still passes and truncates to the
    // maximum. The int64 maximum has no exact double, which is why the test uses the power of two
    // above it.
    if (value >= upper) return std::numeric_limits<Integer>::max();
    if constexpr (std::numeric_limits<Integer>::is_signed) {
        // The minimum is exactly -upper and fits the type, so only values below it are cut.
        if (value < -upper) return std::numeric_limits<Integer>::min();
    } else {
        // Values between -1 and 0 truncate to 0, which an unsigned type can hold; -0.5 therefore
        // goes on to the cast.
        if (value <= -1.0) return 0;
    }
    return static_cast<Integer>(value);
}

// The default serves only kinds that hold no number, such as null, arrays and objects; text
// without a number gives 0 instead. Floats saturate, while stored integers go through a plain
// cast.
template <typename Integer>
Integer asInteger(const nlohmann::json& value, Integer defaultValue)
{
    switch (value.type()) {
    case Type::string:
        return readInteger<Integer>(value.get_ref<const std::string&>());
    case Type::boolean:
        return value.get<bool>() ? 1 : 0;
    case Type::number_integer:
        return static_cast<Integer>(value.get<std::int64_t>());
    case Type::number_unsigned:
        return static_cast<Integer>(value.get<std::uint64_t>());
    case Type::number_float:
        return truncateSaturating<Integer>(value.get<double>());
    default:
        return defaultValue;
    }
}

// Measures with a first snprintf, then prints into a string of that size; the extra byte in the
// second call is the string's own terminator. "%f" gives six decimals, so 0.5 becomes "0.500000".
std::string formatFloat(double value)
{
    const int length = std::snprintf(nullptr, 0, "%f", value);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// Walks the tree with its own stack instead of recursion, so the check itself cannot run out of
// call stack. The root has depth 1 and scalars count as a level: {"a":{"b":1}} reaches depth 3.
bool deeperThan(const nlohmann::json& root, std::size_t limit)
{
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        // The pair is copied, because the pop and the later insertions would invalidate a
        // reference into the vector.
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return true;
        if (value->is_structured()) {
            for (const nlohmann::json& child : *value) pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

// The pointer leads into the object itself, so it holds only until that member is removed or the
// object destroyed.
const nlohmann::json* member(const nlohmann::json* object, std::string_view key)
{
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

} // namespace

std::int32_t asInt(const nlohmann::json& value, std::int32_t defaultValue)
{
    return asInteger<std::int32_t>(value, defaultValue);
}

std::int64_t asInt64(const nlohmann::json& value)
{
    return asInteger<std::int64_t>(value, 0);
}

std::uint64_t asUInt64(const nlohmann::json& value)
{
    return asInteger<std::uint64_t>(value, 0);
}

// Text is left to StringUtil::readBool, numbers are true unless zero, and null, arrays and objects
// read as false.
bool asBool(const nlohmann::json& value)
{
    switch (value.type()) {
    case Type::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) return false;
        std::istringstream in(text);
        return StringUtil::readBool(in);
    }
    case Type::boolean:
        return value.get<bool>();
    case Type::number_integer:
        return value.get<std::int64_t>() != 0;
    case Type::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case Type::number_float:
        // NaN compares unequal to 0, so it reads as true.
        return value.get<double>() != 0.0;
    default:
        return false;
    }
}

// Booleans become "1" and "0" rather than words, so asInt reads the text back as the same number.
std::string asString(const nlohmann::json& value, const std::string& defaultValue)
{
    switch (value.type()) {
    case Type::string:
        return value.get<std::string>();
    case Type::boolean:
        return value.get<bool>() ? "1" : "0";
    case Type::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Type::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Type::number_float:
        return formatFloat(value.get<double>());
    default:
        return defaultValue;
    }
}

// Only objects are written out as JSON, on one line without blanks; an array falls to asString and
// so gives the default.
std::string asText(const nlohmann::json& value, const std::string& defaultValue)
{
    if (!value.is_object()) return asString(value, defaultValue);
    if (deeperThan(value, kMaxTextDepth)) return defaultValue;
    // Bytes that are no UTF-8 (a value built from raw text) become U+FFFD
    // instead of an exception.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A member that is present but null gives the default too, through asInt.
std::int32_t getInt(const nlohmann::json* object, std::string_view key, std::int32_t defaultValue)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr ? asInt(*found, defaultValue) : defaultValue;
}

// Without a default to pass, a missing key and a stored 0 look the same to the caller.
std::int64_t getInt64(const nlohmann::json* object, std::string_view key)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr ? asInt64(*found) : 0;
}

std::uint64_t getUInt64(const nlohmann::json* object, std::string_view key)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr ? asUInt64(*found) : 0;
}

bool getBool(const nlohmann::json* object, std::string_view key)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr && asBool(*found);
}

std::string getString(const nlohmann::json* object, std::string_view key, const std::string& defaultValue)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr ? asString(*found, defaultValue) : defaultValue;
}

std::string getText(const nlohmann::json* object, std::string_view key, const std::string& defaultValue)
{
    const nlohmann::json* found = member(object, key);
    return found != nullptr ? asText(*found, defaultValue) : defaultValue;
}

// The names are copies, in ascending order, since nlohmann::json keeps an object's members in a
// sorted map.
std::vector<std::string> keys(const nlohmann::json* object)
{
    std::vector<std::string> names;
    if (object == nullptr || !object->is_object()) return names;
    for (const auto& item : object->items()) names.push_back(item.key());
    return names;
}

} // namespace dravel::fw::net::JsonUtil
