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
// one thread at a time (the compile); releasing records is free. An arena
// made by `create` is deleted by its last holding allocator.
class TlArena {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    TlArena() = default;
    TlArena(const TlArena&) = delete;
    TlArena& operator=(const TlArena&) = delete;
    ~TlArena();

    // A heap arena without holders, for an allocator to hold; deleted by
    // `destroy` (out of line: the compiler cannot follow the count).
    static TlArena* create() { return new TlArena(); }
    static void destroy(TlArena* arena);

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
    template <class T>
    friend class TlArenaAllocator;

    void* allocateSlow(std::size_t size, std::size_t alignment);

    // The allocators holding the arena. A plain count: a track and its
    // records live on one thread, and every record and map node copies its
    // allocator, where an atomic count would cost more than the allocation.
    std::size_t holders_ = 0;
    std::vector<void*> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
};

// An allocator over an arena it holds; every record made through it keeps
// the arena alive, so a record may outlive its track. Without an arena it
// uses the global heap.
template <class T>
class TlArenaAllocator {
public:
    using value_type = T;

    TlArenaAllocator() = default;
    // Holds `arena`, which must come from TlArena::create.
    explicit TlArenaAllocator(TlArena* arena) : arena_(arena) { hold(); }
    TlArenaAllocator(const TlArenaAllocator& other) : arena_(other.arena_) { hold(); }
    template <class U>
    TlArenaAllocator(const TlArenaAllocator<U>& other) : arena_(other.arena())
    {
        hold();
    }
    TlArenaAllocator(TlArenaAllocator&& other) noexcept : arena_(other.arena_) { other.arena_ = nullptr; }
    TlArenaAllocator& operator=(const TlArenaAllocator& other)
    {
        TlArenaAllocator copy(other);
        std::swap(arena_, copy.arena_);
        return *this;
    }
    TlArenaAllocator& operator=(TlArenaAllocator&& other) noexcept
    {
        std::swap(arena_, other.arena_);
        return *this;
    }
    ~TlArenaAllocator()
    {
        if (arena_ != nullptr && --arena_->holders_ == 0) {
            TlArena::destroy(arena_);
        }
    }

    T* allocate(std::size_t n)
    {
        if (arena_ == nullptr) {
            return std::allocator<T>().allocate(n);
        }
        return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n)
    {
        if (arena_ == nullptr) {
            std::allocator<T>().deallocate(p, n);
        }
    }

    TlArena* arena() const { return arena_; }

    template <class U>
    friend bool operator==(const TlArenaAllocator& a, const TlArenaAllocator<U>& b)
    {
        return a.arena() == b.arena();
    }

private:
    void hold()
    {
        if (arena_ != nullptr) {
            ++arena_->holders_;
        }
    }

    TlArena* arena_ = nullptr;
};

// What a track hands to the makers of its records. Each record keeps its own
// copy, so makers take it by reference.
using TlRecordAllocator = TlArenaAllocator<std::byte>;

} // namespace dravel::fw::timeline
