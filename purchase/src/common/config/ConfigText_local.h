#pragma once
// Small text helpers shared by the configuration reader's sources.
#include <cstdint>
#include <string_view>

namespace purchase::detail {

// A terminated copy of `text` in its own pool block, or null.
char* copyToPool(std::string_view text);

// Tab, line feed, carriage return and space: the only blank bytes.
inline bool isConfigBlank(char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

// ASCII letters, digits, '_', '-' and '.'.
inline bool isNameCharacter(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '_' || byte == '-' || byte == '.';
}

// Items like '10.0.0.0/8': only digits, '.' and '/', with exactly three '.'.
bool isNetworkText(std::string_view text);
// Whether two network items agree under the shorter of their prefixes.
bool networkTextsMatch(std::string_view left, std::string_view right);

} // namespace purchase::detail
