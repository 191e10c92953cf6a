/*
 * Allocation takes at most two attempts, and the second result is returned as it is, so callers
 * must still test for null. Blocks go back through zymFree to the same provider.
 */
#include "game/app/krkrz/Renderer/ZymMalloc.h"

#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/util/GameLog.h"
#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

void* zymMalloc(std::size_t size)
{
    void* block = orlet::OlMemoryProvider::allocate(size, 0);
    if (block != nullptr) {
        return block;
    }
    MIREL_LOG_DEBUG("<zymMalloc> OlMemoryProvider::allocate(%u) is failed.", static_cast<unsigned>(size));
    RendererGL::clearImageCacheAndFinish();
    return orlet::OlMemoryProvider::allocate(size, 0);
}

void zymFree(void* block)
{
    orlet::OlMemoryProvider::deallocate(block);
}

} // namespace mirel::app::krkrz
