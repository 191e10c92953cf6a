#pragma once
// The two MD5-based digests of the library's packets.
#include <cstddef>
#include <cstdint>

namespace purchase {

inline constexpr std::size_t kDigestSize = 16;

// The header key of a packet of `total` bytes: MD5 over the number's bytes in
// the order bits 8-15, 24-31, 16-23, 0-7, then the fixed key-digest table.
void keyDigest(std::uint32_t total, std::uint8_t out[kDigestSize]);

// The integrity digest: MD5 over `bytes`, then the fixed digest text.
void packetDigest(std::uint8_t out[kDigestSize], const void* bytes, std::size_t length);

} // namespace purchase
