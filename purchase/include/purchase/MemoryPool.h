#pragma once
// The server-client library's own heap: a first-fit block pool over a fixed
// arena. The configuration reader, the archiver and the client code allocate
// from the process-wide pool so that their working set is bounded and never
// touches the system heap.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace purchase {

// Guards the process-wide pool; the reader and the archiver take it around
// each pool call.
std::mutex& libraryMutex();

class MemoryPool {
public:
    // Every block starts with this header; the caller's memory follows it.
    // A block in use keeps its size here and has its links cleared.
    struct BlockHeader {
        BlockHeader* next;
        BlockHeader* previous;
        std::int32_t payloadSize;
    };
    static constexpr std::size_t kHeaderSize = 24;
    static_assert(sizeof(BlockHeader) == kHeaderSize);

    // Bytes of the process-wide arena.
    static constexpr std::size_t kArenaSize = 1024 * 1024;

    struct Stats {
        std::size_t freeBlocks = 0;
        std::size_t freePayloadBytes = 0;
        std::size_t largestFreePayload = 0;
    };

    // A pool over `size` bytes at `arena` (8-byte aligned start is used); the
    // whole arena becomes one free block. The arena must outlive the pool.
    MemoryPool(void* arena, std::size_t size);
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // The process-wide pool over the static 1 MiB arena.
    static MemoryPool& instance();

    // `size` payload bytes, or null when size <= 0 or above the arena's
    // payload, when the alignment cannot be honoured or when no free block is
    // large enough. Alignments of 0 up to 24 give 8-byte granules; the payload
    // is size + 23 with the bits of 0x17 cleared. Takes the library mutex.
    void* allocate(std::int64_t size, std::size_t alignment = 0);
    // The same with the library mutex already held by the caller.
    void* allocateNoLock(std::int64_t size, std::size_t alignment = 0);
    // Returns a block to the free list, merging it with free neighbours. The
    // caller holds the library mutex.
    void free(BlockHeader* block);
    // Takes the mutex and frees the block whose payload starts at `payload`;
    // null does nothing.
    void freeLocked(void* payload);

    // The header of a block handed out by allocate.
    static BlockHeader* headerOf(void* payload);

    // A snapshot of the free list; takes the library mutex.
    Stats stats() const;

private:
    // Payload of the arena as one block: no request above it can be served.
    std::int64_t capacity_ = 0;
    BlockHeader* head_ = nullptr;
    BlockHeader* tail_ = nullptr;
};

// Sets the process-wide pool up once; later calls do nothing.
void initMemoryPool();
// Releases a block of the process-wide pool (the release used for documents
// and file buffers); null does nothing.
void poolFree(void* payload);

} // namespace purchase
