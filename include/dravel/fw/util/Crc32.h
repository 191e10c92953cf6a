#pragma once

#include <cstdint>

namespace dravel::fw {

// Continues a CRC-32 over the bytes of a NUL-terminated text. Starting from 0
// it equals orlet::calcCrc32 of the text; starting from the CRC of a prefix it
// gives the CRC of the prefix followed by the text.
std::uint32_t crc32String(std::uint32_t previous, const char* text);

} // namespace dravel::fw
