#include "dravel/fw/platform/FreedMemory.h"

#include <malloc.h>

namespace dravel::fw::platform {

void returnFreedMemory()
{
    // Every arena, and the free pages inside them, not only the heap's top.
    ::malloc_trim(0);
}

} // namespace dravel::fw::platform
