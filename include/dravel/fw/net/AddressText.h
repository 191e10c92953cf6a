#pragma once
// Network addresses as text: dotted decimal for IPv4, the canonical short
// form for IPv6 (the longest run of two or more zero groups, the leftmost of
// equal runs, written as "::"; lower-case hexadecimal without leading zeros).
#include <cstdint>
#include <string>
#include <string_view>

namespace dravel::fw::net {

// `bytes` holds 4 bytes in network order.
std::string ipv4ToString(const std::uint8_t* bytes);
// `bytes` holds 16 bytes in network order.
std::string ipv6ToString(const std::uint8_t* bytes);
// Followed by "%" and the zone when the zone is not empty.
std::string ipv6ToString(const std::uint8_t* bytes, std::string_view zone);

} // namespace dravel::fw::net
