/*
 * Computes the reflected CRC-32 of a byte buffer with one table lookup per byte.
 */
#include "orlet/OlCrc32.h"

#include <array>

namespace orlet {
namespace {

using Crc32Table = std::array<std::uint32_t, 256>;

// Built on first use; the function-local static makes that thread-safe.
const Crc32Table& crcTable()
{
    static const Crc32Table table = [] {
        Crc32Table entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Entry 128 shifts down to 1 in seven steps; the eighth turns it into 0xEDB88320.
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

} // namespace

std::uint32_t calcCrc32(const void* data, std::int32_t length)
{
    const Crc32Table& table = crcTable();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    // A zero or negative length skips the loop and gives ~0xFFFFFFFF, which is 0.
    for (std::int32_t i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace orlet
