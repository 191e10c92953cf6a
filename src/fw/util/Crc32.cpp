#include "dravel/fw/util/Crc32.h"

#include <array>

namespace dravel::fw {
namespace {

// The same table as the base library's, fixed at compile time.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        entries[n] = c;
    }
    return entries;
}();

} // namespace

std::uint32_t crc32String(std::uint32_t previous, const char* text)
{
    std::uint32_t crc = ~previous;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
        crc = kCrcTable[(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace dravel::fw
