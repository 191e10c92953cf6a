#pragma once

#include <cstdint>

namespace orlet {

// The standard CRC-32 (reflected polynomial 0xEDB88320, as zlib computes it).
// A length of 0 or less gives 0.
std::uint32_t calcCrc32(const void* data, std::int32_t length);

} // namespace orlet
