/*
 * Writes raw address bytes, highest first, as text. IPv4 needs 4 readable bytes and IPv6 needs 16.
 * IPv6 groups are lower-case hex without leading zeros, and the longest zero run is folded into
 * "::".
 */
#include "dravel/fw/net/AddressText.h"

#include <cstdio>

namespace dravel::fw::net {

std::string ipv4ToString(const std::uint8_t* bytes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::string ipv6ToString(const std::uint8_t* bytes)
{
    return ipv6ToString(bytes, {});
}

std::string ipv6ToString(const std::uint8_t* bytes, std::string_view zone)
{
    constexpr int kGroups = 8;
    unsigned groups[kGroups];
    for (int i = 0; i < kGroups; ++i) groups[i] = (unsigned(bytes[2 * i]) << 8) | bytes[2 * i + 1];

    // A strictly longer run replaces the best one, so ties keep the leftmost.
    int bestStart = -1;
    // Starting at 1 means a single zero group is never folded and prints as "0".
    int bestLength = 1;
    for (int i = 0; i < kGroups;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int end = i;
        while (end < kGroups && groups[end] == 0) ++end;
        if (end - i > bestLength) {
            bestStart = i;
            bestLength = end - i;
        }
        i = end;
    }

    std::string text;
    for (int i = 0; i < kGroups; ++i) {
        if (i == bestStart) {
            text += "::";
            // With zero groups 2 to 6, i moves to 6 and the loop's increment to 7, the first group
            // after the run. The "::" already separates it, so no further colon is added.
            i += bestLength - 1;
            continue;
        }
        if (!text.empty() && text.back() != ':') text += ':';
        char group[5];
        std::snprintf(group, sizeof group, "%x", groups[i]);
        text += group;
    }
    if (!zone.empty()) {
        text += '%';
        text += zone;
    }
    return text;
}

} // namespace dravel::fw::net
