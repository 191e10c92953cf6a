#pragma once
// The runtime's allocator: stateless, its blocks from the counting allocator
// at 16-byte alignment. The runtime's containers and the blocks of
// fl_make_shared use it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "orlet/OlMemory.h"

namespace dravel::flcore {

template <class T>
class fl_allocator {
public:
    using value_type = T;
    static constexpr std::int32_t kAlignment = 16;

    fl_allocator() = default;
    template <class U>
    fl_allocator(const fl_allocator<U>&)
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        void* block = orlet::OlMemoryProvider::allocate(count * sizeof(T), kAlignment);
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { orlet::OlMemoryProvider::deallocate(block); }

    template <class U>
    bool operator==(const fl_allocator<U>&) const
    {
        return true;
    }
};

} // namespace dravel::flcore
