// The program-wide operator new and delete, replaced so that every allocation
// the program's own code makes (standard containers included) is counted by
// OlMemoryProvider.
//
// The replacement serves the whole process, the system's libraries too (the
// GL driver's shader compiler among them, whose tables live as long as the
// process): what their own code asks for, or what is asked for inside an
// OlUncountedScope, is left out of the count, as a module with a heap of its
// own would have it, and the exit report counts the program's blocks only.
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
#include "orlet/OlUncountedScope.h"

// The executable's code, as the linker lays it out.
extern "C" const char __executable_start[];
extern "C" const char etext[];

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

bool isCounted(const void* caller)
{
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    return address >= reinterpret_cast<std::uintptr_t>(__executable_start) &&
           address < reinterpret_cast<std::uintptr_t>(etext) && !orlet::OlUncountedScope::isActive();
}

// Standard behaviour of a throwing operator new: give the new-handler its
// chance, throw std::bad_alloc when there is none.
void* allocateOrThrow(std::size_t size, std::int32_t alignment, const void* caller)
{
    const bool counted = isCounted(caller);
    for (;;) {
        void* block =
            counted ? orlet::OlMemoryProvider::allocate(size, alignment) : orlet::allocateUncounted(size, alignment);
        if (block != nullptr) {
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::int32_t alignment, const void* caller) noexcept
{
    try {
        return allocateOrThrow(size, alignment, caller);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, kDefaultAlignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, kDefaultAlignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, kDefaultAlignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, kDefaultAlignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, alignmentFor(alignment), __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, alignmentFor(alignment), __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentFor(alignment), __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentFor(alignment), __builtin_return_address(0));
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
