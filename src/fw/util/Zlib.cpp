#include "dravel/fw/util/Zlib.h"

#include <cstdint>

#include "orlet/OlMemory.h"

namespace dravel::fw::Zlib {

void* alloc(void* /*opaque*/, unsigned items, unsigned size)
{
    // The 64-bit product cannot overflow two 32-bit factors.
    return orlet::OlMemoryProvider::allocate(std::uint64_t(items) * size, 0);
}

void release(void* /*opaque*/, void* block)
{
    orlet::OlMemoryProvider::deallocate(block);
}

} // namespace dravel::fw::Zlib
