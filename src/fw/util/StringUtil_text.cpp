// Everyday text operations of StringUtil.
#include <algorithm>
#include <cstdio>
#include <istream>
#include <iterator>
#include <locale>
#include <sstream>

#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::StringUtil {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Lower-cases ASCII letters only, like the default "C" locale.
char foldByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

std::vector<std::string> split(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string> pieces;
    if (text.empty()) {
        pieces.emplace_back();
        return pieces;
    }
    if (delimiter.empty()) {
        for (char c : text) pieces.emplace_back(1, c);
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(delimiter, start)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string trim(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string toLower(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered) c = foldByte(c);
    return lowered;
}

int compareNoCase(std::string_view first, std::string_view second)
{
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int a = static_cast<unsigned char>(foldByte(first[i]));
        const int b = static_cast<unsigned char>(foldByte(second[i]));
        if (a != b) return a - b;
    }
    if (first.size() == second.size()) return 0;
    return first.size() < second.size() ? -1 : 1;
}

void replaceChar(int& count, std::string& text, char from, char to)
{
    count = 0;
    if (from == '\0') return;
    for (char& c : text) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
}

std::string replaceAll(int& count, std::string_view text, std::string_view pattern, std::string_view replacement)
{
    count = 0;
    if (pattern.empty()) return std::string(text);
    std::string result;
    std::size_t start = 0;
    // Searching resumes behind each replacement, so a replacement that
    // contains the pattern is not replaced again.
    for (std::size_t found; (found = text.find(pattern, start)) != std::string_view::npos;) {
        result.append(text.substr(start, found - start));
        result.append(replacement);
        start = found + pattern.size();
        ++count;
    }
    result.append(text.substr(start));
    return result;
}

bool isDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::int32_t parseInt(std::string_view text)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    std::int32_t value = 0;
    // Formatted input leaves 0 when no number begins the text and clamps an
    // out-of-range number to the nearest limit.
    in >> value;
    return value;
}

bool readBool(std::istream& in)
{
    const std::string value{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* word : {"true", "yes", "on"})
        if (compareNoCase(value, word) == 0) return true;
    for (const char* word : {"false", "no", "off"})
        if (compareNoCase(value, word) == 0) return false;
    return parseInt(value) != 0;
}

std::string formatZeroPadded(std::int32_t value, int width)
{
    width = std::max(width, 0); // a negative printf width would pad on the right
    const int length = std::snprintf(nullptr, 0, "%0*d", width, int(value));
    std::string text(std::size_t(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%0*d", width, int(value));
    return text;
}

} // namespace dravel::fw::StringUtil

namespace dravel::fw {

std::string joinStrings(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined.append(separator);
        joined.append(parts[i]);
    }
    return joined;
}

} // namespace dravel::fw
