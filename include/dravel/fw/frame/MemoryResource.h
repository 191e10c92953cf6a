#pragma once
// A resource the root frame holds in memory: its bytes stay the holder's.
#include <cstdint>

namespace dravel::fw::frame {

struct MemoryResource {
    const void* data = nullptr;
    std::int32_t size = 0;
};

} // namespace dravel::fw::frame
