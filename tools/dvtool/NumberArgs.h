#pragma once
// Whole-text number parsing for command arguments: trailing characters,
// an empty text or a value outside the range make the argument wrong.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace dvtool {

inline bool parseInt32(const std::string& text, long low, long high, std::int32_t& number)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
        return false;
    }
    number = static_cast<std::int32_t>(value);
    return true;
}

// "AxB" or "A,B" into its two texts, split before parsing so that "0x720"
// is not read as hexadecimal.
inline bool splitPair(const std::string& text, char separator, std::string& first, std::string& second)
{
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        return false;
    }
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

// "SLOT,KIND" of a save request, any 32-bit numbers.
inline bool parseSlotAndKind(const std::string& text, std::int32_t& slot, std::int32_t& kind)
{
    std::string first;
    std::string second;
    return splitPair(text, ',', first, second) && parseInt32(first, INT32_MIN, INT32_MAX, slot) &&
           parseInt32(second, INT32_MIN, INT32_MAX, kind);
}

inline bool parseFloat(const std::string& text, float& number)
{
    char* end = nullptr;
    number = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

} // namespace dvtool
