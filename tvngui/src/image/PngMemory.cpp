/*
 * Routes libpng's allocations through OlMemoryProvider; null for an oversized block is libpng's
 * usual out-of-memory signal, and neither hook uses the png handle.
 */
#include "PngMemory.h"

#include "orlet/OlMemory.h"

namespace tvn::gui::detail {
namespace {

constexpr png_alloc_size_t kMaxLibpngBlock = 8000000;

} // namespace

png_voidp pngAllocate(png_structp /*png*/, png_alloc_size_t size)
{
    if (size > kMaxLibpngBlock) {
        return nullptr;
    }
    return orlet::OlMemoryProvider::allocate(size, 0);
}

void pngFree(png_structp /*png*/, png_voidp block)
{
    orlet::OlMemoryProvider::deallocate(block);
}

} // namespace tvn::gui::detail
