// The program-wide operator new and delete, replaced so that every allocation
// (standard containers included) is counted by OlMemoryProvider.
//
// The build links this file whole into every program that uses orlet, so it
// wins even where a runtime linked earlier (a sanitizer's) offers its own
// operators; all forms live here together so that none of them falls back to
// a runtime's own. Sanitizer runtimes intercept the
// heap underneath (malloc/free), so they keep watching these blocks.
#include <cstdint>
#include <limits>
#include <new>

#include "orlet/OlMemory.h"

namespace {

constexpr std::int32_t kDefaultAlignment = 16;

std::int32_t alignmentFor(std::align_val_t alignment)
{
    const auto requested = static_cast<std::size_t>(alignment);
    if (requested > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return -1; // refused by the provider
    }
    return requested < kDefaultAlignment ? kDefaultAlignment : static_cast<std::int32_t>(requested);
}

// Standard behaviour of a throwing operator new: give the new-handler its
// chance, throw std::bad_alloc when there is none.
void* allocateOrThrow(std::size_t size, std::int32_t alignment)
{
    for (;;) {
        if (void* block = orlet::OlMemoryProvider::allocate(size, alignment)) {
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::int32_t alignment) noexcept
{
    try {
        return allocateOrThrow(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, kDefaultAlignment);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, kDefaultAlignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, alignmentFor(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, alignmentFor(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentFor(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentFor(alignment));
}

void operator delete(void* block) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    orlet::OlMemoryProvider::deallocate(block);
}
