// Network items ('10.0.0.0/8') compare as address prefixes, so that a list
// of networks can be matched against an address.
#include "ConfigText_local.h"

namespace purchase::detail {

namespace {

constexpr std::uint32_t kAddressBits = 32;

struct NetworkPrefix {
    std::uint32_t address = 0;
    std::uint32_t mask = ~0u;
};

NetworkPrefix readPrefix(std::string_view text)
{
    NetworkPrefix prefix;
    std::uint32_t number = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '/'; ++i) {
        const char byte = text[i];
        if (byte >= '0' && byte <= '9') {
            number = number * 10 + static_cast<std::uint32_t>(byte - '0');
        } else if (byte == '.') {
            prefix.address = prefix.address << 8 | number;
            number = 0;
        }
    }
    // No '.' follows the last part, so it is added here.
    prefix.address = prefix.address << 8 | number;
    if (i == text.size()) {
        return prefix;
    }

    std::uint32_t length = 0;
    for (++i; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte >= '0' && byte <= '9') {
            length = length * 10 + static_cast<std::uint32_t>(byte - '0');
            // Capping after every digit keeps a long number from overflowing and the shift count
            // below from wrapping under zero.
            if (length > kAddressBits) {
                length = kAddressBits;
            }
        }
    }
    // A length of 0 means the whole address, not an empty mask.
    if (length != 0) {
        prefix.mask = ~0u << (kAddressBits - length);
    }
    return prefix;
}

} // namespace

bool isNetworkText(std::string_view text)
{
    int stops = 0;
    for (const char byte : text) {
        if (byte == '.') {
            ++stops;
        } else if (byte != '/' && (byte < '0' || byte > '9')) {
            return false;
        }
    }
    return stops == 3;
}

bool networkTextsMatch(std::string_view left, std::string_view right)
{
    const NetworkPrefix a = readPrefix(left);
    const NetworkPrefix b = readPrefix(right);
    const std::uint32_t mask = a.mask & b.mask;
    return (a.address & mask) == (b.address & mask);
}

} // namespace purchase::detail
