#pragma once
// The memory of one track's small records: spans, their commands, parameter
// sets and state entries are made by the hundred thousand while a script
// compiles and all go together, so they are cut from large blocks instead of
// one heap block each. Blocks come from the global operator new, so the
// process's heap figures count them.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dravel::fw::timeline {

// A bump allocator: nothing is given back before the arena goes. Filled by
// one thread at a time (the compile); releasing records is free.
class TlArena {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    TlArena() = default;
    TlArena(const TlArena&) = delete;
    TlArena& operator=(const TlArena&) = delete;
    ~TlArena();

    void* allocate(std::size_t size, std::size_t alignment)
    {
        const std::size_t offset = (alignment - reinterpret_cast<std::size_t>(next_)) & (alignment - 1);
        if (size + offset <= static_cast<std::size_t>(end_ - next_)) {
            char* at = next_ + offset;
            next_ = at + size;
            return at;
        }
        return allocateSlow(size, alignment);
    }

private:
    void* allocateSlow(std::size_t size, std::size_t alignment);

    std::vector<void*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// An allocator over a shared arena; every record made through it keeps the
// arena alive, so a record may outlive its track. Without an arena it uses
// the global heap.
template <class T>
class TlArenaAllocator {
public:
    using value_type = T;

    TlArenaAllocator() = default;
    explicit TlArenaAllocator(std::shared_ptr<TlArena> arena) : arena_(std::move(arena)) {}
    template <class U>
    TlArenaAllocator(const TlArenaAllocator<U>& other) : arena_(other.arena())
    {
    }

    T* allocate(std::size_t n)
    {
        if (!arena_) {
            return std::allocator<T>().allocate(n);
        }
        return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n)
    {
        if (!arena_) {
            std::allocator<T>().deallocate(p, n);
        }
    }

    const std::shared_ptr<TlArena>& arena() const { return arena_; }

    template <class U>
    friend bool operator==(const TlArenaAllocator& a, const TlArenaAllocator<U>& b)
    {
        return a.arena() == b.arena();
    }

private:
    std::shared_ptr<TlArena> arena_;
};

// What a track hands to the makers of its records. Each record keeps its own
// copy, so makers take it by reference: every copy is an atomic count.
using TlRecordAllocator = TlArenaAllocator<std::byte>;

} // namespace dravel::fw::timeline
