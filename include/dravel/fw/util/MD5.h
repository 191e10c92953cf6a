#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dravel::fw {

// RFC 1321 MD5. The context is a plain value: default-construct it, feed it
// with update() as often as needed, then call final() once.
struct MD5 {
    using Digest = std::array<std::uint8_t, 16>;

    std::uint32_t count[2] = {0, 0}; // message length in bits, low word first
    std::uint32_t state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    std::uint8_t buffer[64] = {};

    // Adds `length` bytes; a length of 0 or less adds nothing.
    static void update(MD5& context, const void* data, std::int32_t length);
    // One compression step over a 64-byte block.
    static void transform(MD5& context, const std::uint8_t block[64]);
    // Pads, appends the length and writes the digest (chaining words
    // little-endian) to `out`, then starts the context over.
    static void final(MD5& context, std::uint8_t out[16]);

    // Digest of a whole buffer of any size.
    static Digest digest(const void* data, std::size_t length);
};

} // namespace dravel::fw
