#include "purchase/MemoryPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace purchase {

namespace {

// A free block is split only when the rest can hold a header and a useful
// payload; smaller remainders stay with the block handed out.
constexpr std::int64_t kMinimumSplitSpare = 48;
// Alignments up to this value are served by the plain 8-byte granules.
constexpr std::size_t kNaturalAlignment = 24;
constexpr std::uintptr_t kGranule = 8;

unsigned char* bytesOf(MemoryPool::BlockHeader* block)
{
    return reinterpret_cast<unsigned char*>(block);
}

// First byte after the block's payload.
unsigned char* endOf(MemoryPool::BlockHeader* block)
{
    return bytesOf(block) + MemoryPool::kHeaderSize + block->payloadSize;
}

} // namespace

std::mutex& libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

MemoryPool::MemoryPool(void* arena, std::size_t size)
{
    const auto address = reinterpret_cast<std::uintptr_t>(arena);
    const std::uintptr_t start = (address + kGranule - 1) & ~(kGranule - 1);
    const std::size_t skipped = start - address;
    if (size < skipped + kHeaderSize + kGranule) {
        return;
    }
    const std::size_t payload = (size - skipped - kHeaderSize) & ~std::size_t{kGranule - 1};
    auto* block = reinterpret_cast<BlockHeader*>(start);
    block->next = nullptr;
    block->previous = nullptr;
    block->payloadSize = static_cast<std::int32_t>(payload);
    capacity_ = block->payloadSize;
    head_ = tail_ = block;
}

MemoryPool& MemoryPool::instance()
{
    // Allocated on first use, not static: every sanitizer process start would
    // otherwise page in the whole megabyte when scanning for leaks at exit.
    // Made before the pool, so it goes after the pool at exit.
    static const std::unique_ptr<std::max_align_t[]> arena(new std::max_align_t[kArenaSize / sizeof(std::max_align_t)]);
    static MemoryPool pool(arena.get(), kArenaSize);
    return pool;
}

void* MemoryPool::allocate(std::int64_t size, std::size_t alignment)
{
    std::lock_guard lock(libraryMutex());
    return allocateNoLock(size, alignment);
}

void* MemoryPool::allocateNoLock(std::int64_t size, std::size_t alignment)
{
    // Blocks are only ever 8-byte aligned; a larger alignment cannot be
    // honoured, and an unaligned block would be a wrong answer. A size above
    // the arena is refused before the rounding below could overflow (a
    // directory's size on ext4 is the largest 64-bit value).
    if (size <= 0 || size > capacity_ || alignment > kNaturalAlignment) {
        return nullptr;
    }
    const std::int64_t payload = (size + 23) & ~std::int64_t{0x17};

    BlockHeader* block = head_;
    while (block != nullptr && block->payloadSize < payload) {
        block = block->next;
    }
    if (block == nullptr) {
        return nullptr;
    }

    BlockHeader* replacement = block->next;
    if (block->payloadSize - payload >= kMinimumSplitSpare) {
        auto* rest = reinterpret_cast<BlockHeader*>(bytesOf(block) + kHeaderSize + payload);
        rest->payloadSize = static_cast<std::int32_t>(block->payloadSize - payload - kHeaderSize);
        rest->previous = block->previous;
        rest->next = block->next;
        if (rest->next != nullptr) {
            rest->next->previous = rest;
        } else {
            tail_ = rest;
        }
        replacement = rest;
        block->payloadSize = static_cast<std::int32_t>(payload);
    } else if (block->next != nullptr) {
        block->next->previous = block->previous;
    } else {
        tail_ = block->previous;
    }
    if (block->previous != nullptr) {
        block->previous->next = replacement;
    } else {
        head_ = replacement;
    }

    block->next = nullptr;
    block->previous = nullptr;
    return bytesOf(block) + kHeaderSize;
}

void MemoryPool::free(BlockHeader* block)
{
    BlockHeader* after = head_;
    while (after != nullptr && after < block) {
        after = after->next;
    }
    BlockHeader* before = after != nullptr ? after->previous : tail_;

    block->previous = before;
    block->next = after;
    if (before != nullptr) {
        before->next = block;
    } else {
        head_ = block;
    }
    if (after != nullptr) {
        after->previous = block;
    } else {
        tail_ = block;
    }

    if (after != nullptr && endOf(block) == bytesOf(after)) {
        block->payloadSize += static_cast<std::int32_t>(kHeaderSize) + after->payloadSize;
        block->next = after->next;
        if (after->next != nullptr) {
            after->next->previous = block;
        } else {
            tail_ = block;
        }
    }
    if (before != nullptr && endOf(before) == bytesOf(block)) {
        before->payloadSize += static_cast<std::int32_t>(kHeaderSize) + block->payloadSize;
        before->next = block->next;
        if (block->next != nullptr) {
            block->next->previous = before;
        } else {
            tail_ = before;
        }
    }
}

void MemoryPool::freeLocked(void* payload)
{
    if (payload == nullptr) {
        return;
    }
    std::lock_guard lock(libraryMutex());
    free(headerOf(payload));
}

MemoryPool::BlockHeader* MemoryPool::headerOf(void* payload)
{
    return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(payload) - kHeaderSize);
}

MemoryPool::Stats MemoryPool::stats() const
{
    std::lock_guard lock(libraryMutex());
    Stats stats;
    for (const BlockHeader* block = head_; block != nullptr; block = block->next) {
        ++stats.freeBlocks;
        const auto payload = static_cast<std::size_t>(block->payloadSize);
        stats.freePayloadBytes += payload;
        if (payload > stats.largestFreePayload) {
            stats.largestFreePayload = payload;
        }
    }
    return stats;
}

void initMemoryPool()
{
    MemoryPool::instance();
}

void poolFree(void* payload)
{
    MemoryPool::instance().freeLocked(payload);
}

} // namespace purchase
