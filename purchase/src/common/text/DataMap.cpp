#include "purchase/DataMap.h"

#include "dravel/fw/util/Base64.h"

namespace purchase {

namespace {

constexpr std::string_view kSeparator = "::";

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The value of one entry's base64 text, zero-padded so that every value
// ends in at least one zero byte.
std::vector<std::uint8_t> decodeValue(std::string_view valueText)
{
    std::size_t characters = 0;
    while (characters < valueText.size() && isBase64Character(valueText[characters])) {
        ++characters;
    }
    // The decoder needs a terminated text; it writes no more than this size.
    const std::string base64(valueText.substr(0, characters));
    std::vector<std::uint8_t> value(((characters + 3) / 4) * 3 + 1, 0);
    dravel::fw::Base64::decode(value.data(), base64.c_str());
    return value;
}

void readLine(DataMap& map, std::string_view line)
{
    // Only the first "::" separates: a value's text never holds one, and a
    // name that does must not spawn extra entries.
    const std::size_t separator = line.find(kSeparator);
    if (separator == std::string_view::npos || separator + kSeparator.size() >= line.size()) {
        return;
    }
    map[std::string(line.substr(0, separator))] = decodeValue(line.substr(separator + kSeparator.size()));
}

} // namespace

void writeDataMap(const DataMap& map, std::string& text)
{
    text.clear();
    std::string encoded;
    for (const auto& [name, value] : map) {
        encoded.resize(dravel::fw::Base64::encodedSize(value.size()));
        const std::size_t written = dravel::fw::Base64::encode(encoded.data(), value.data(), value.size());
        text += name;
        text += kSeparator;
        text.append(encoded.data(), written - 1);
        text += '\n';
    }
    text += '\n';
}

void readDataMap(DataMap& map, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        readLine(map, text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

std::size_t base64Encode(char* out, const void* bytes, std::size_t length)
{
    return dravel::fw::Base64::encode(out, bytes, length);
}

std::size_t base64Decode(std::uint8_t* out, const char* text)
{
    return dravel::fw::Base64::decode(out, text);
}

} // namespace purchase
