#include "orlet/OlMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "orlet/OlUncountedScope.h"

namespace orlet {
namespace {

// The C heap has no call that aligns at an offset into the block, so each
// block is laid out as
//   [slack][heap block address: 8][size: 4][guard: 4][caller's block ...]
// with the caller's address aligned and the heap block address kept just in
// front of the documented 8-byte header for the free.
constexpr std::size_t kBasePointerSize = sizeof(void*);
constexpr std::size_t kPrefixSize = kBasePointerSize + OlMemoryProvider::kHeaderSize;
constexpr std::size_t kHeapAlignment = alignof(std::max_align_t);

std::atomic<bool> g_finished{false};

void writeExitReport(const OlMemoryStatistics::Snapshot& stats)
{
    char line[OlMemoryProvider::kReportBufferSize];
    OlMemoryProvider::formatExitReport(stats, line);
    std::fputs(line, stderr);
}

// Constant-initialised, so allocations made before any constructor has run
// are counted; constructed at the earliest priority, so its destructor (the
// exit report) runs after every other static object has released its memory.
struct ProcessStatistics {
    OlMemoryStatistics stats;

    ~ProcessStatistics()
    {
        if (!g_finished.exchange(true)) {
            writeExitReport(stats.snapshot());
        }
    }
};

constinit ProcessStatistics g_processStatistics __attribute__((init_priority(101)));

ProcessStatistics& processStatistics()
{
    return g_processStatistics;
}

std::size_t effectiveAlignment(std::uint64_t size, std::int32_t alignment)
{
    if (alignment != 0) {
        return static_cast<std::size_t>(alignment);
    }
    return size < 16 ? 4 : 16;
}

bool isPowerOfTwo(std::size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// A block of foreign origin may sit right behind the heap's own bookkeeping
// or a neighbouring block (a sanitizer's red zone, a freed chunk), so the
// guard word is read without instrumentation.
__attribute__((no_sanitize("address", "hwaddress", "thread"))) std::uint32_t readGuard(const unsigned char* block)
{
    std::uint32_t guard;
    __builtin_memcpy(&guard, block - 4, sizeof guard);
    return guard;
}

// 1,024-step scaling of the report: bytes below 10,240, then KiB, then MiB,
// each step rounded up.
void scaleForReport(std::uint64_t bytes, unsigned& value, const char*& unit)
{
    constexpr std::uint64_t kLimit = 10240;
    if (bytes < kLimit) {
        value = static_cast<unsigned>(bytes);
        unit = "bytes";
        return;
    }
    const std::uint64_t kib = (bytes + 1023) / 1024;
    if (kib < kLimit) {
        value = static_cast<unsigned>(kib);
        unit = "KiB";
        return;
    }
    value = static_cast<unsigned>((kib + 1023) / 1024);
    unit = "MiB";
}

// Blocks of the same layout that the count leaves out carry this guard.
constexpr std::uint32_t kUncountedGuardWord = 0x7E7E7E7Fu;

// A block laid out as above, `guard` in its header; its recorded size
// through `recorded`.
unsigned char* placeBlock(std::uint64_t size, std::int32_t alignment, std::uint32_t guard, std::uint32_t& recorded)
{
    const std::size_t align = effectiveAlignment(size, alignment);
    // The header records 32 bits: a larger block could not be uncounted
    // correctly, so it is refused like an exhausted heap.
    if (alignment < 0 || !isPowerOfTwo(align) || size > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    const std::uint32_t counted = size == 0 ? 1 : static_cast<std::uint32_t>(size);
    const std::size_t slack = align > kHeapAlignment ? align - kHeapAlignment : 0;

    auto* heapBlock = static_cast<unsigned char*>(std::malloc(counted + kPrefixSize + slack));
    if (heapBlock == nullptr) {
        return nullptr;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(heapBlock) + kPrefixSize;
    auto* block = reinterpret_cast<unsigned char*>((first + align - 1) & ~(std::uintptr_t{align} - 1));

    std::memcpy(block - kPrefixSize, &heapBlock, kBasePointerSize);
    std::memcpy(block - 8, &counted, 4);
    std::memcpy(block - 4, &guard, 4);
    recorded = counted;
    return block;
}

} // namespace

void* OlMemoryProvider::allocate(std::uint64_t size, std::int32_t alignment)
{
    std::uint32_t recorded = 0;
    unsigned char* block = placeBlock(size, alignment, kGuardWord, recorded);
    if (block != nullptr) {
        processStatistics().stats.recordAllocation(recorded);
    }
    return block;
}

void* allocateUncounted(std::uint64_t size, std::int32_t alignment)
{
    std::uint32_t recorded = 0;
    return placeBlock(size, alignment, kUncountedGuardWord, recorded);
}

void OlMemoryProvider::deallocate(void* pointer)
{
    if (pointer == nullptr || g_finished.load(std::memory_order_relaxed)) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer);
    const std::uint32_t guard = readGuard(block);
    if (guard != kGuardWord && guard != kUncountedGuardWord) {
        std::free(pointer);
        return;
    }
    void* heapBlock;
    std::uint32_t size;
    std::memcpy(&heapBlock, block - kPrefixSize, kBasePointerSize);
    std::memcpy(&size, block - 8, 4);
    std::free(heapBlock);
    if (guard == kGuardWord) {
        processStatistics().stats.recordRelease(size);
    }
}

std::uint32_t OlMemoryProvider::getBlockCount()
{
    return processStatistics().stats.blocks();
}

std::uint64_t OlMemoryProvider::getAllocatedBytes()
{
    return processStatistics().stats.bytes();
}

OlMemoryStatistics::Snapshot OlMemoryProvider::getStatistics()
{
    return processStatistics().stats.snapshot();
}

void OlMemoryProvider::formatExitReport(const OlMemoryStatistics::Snapshot& stats, char (&out)[kReportBufferSize])
{
    unsigned peakValue = 0;
    unsigned leakValue = 0;
    const char* peakUnit = nullptr;
    const char* leakUnit = nullptr;
    scaleForReport(stats.peakBytes, peakValue, peakUnit);
    scaleForReport(stats.bytes, leakValue, leakUnit);
    std::snprintf(out, sizeof out, "<OlMemoryProvider> peak: %u blocks (%u %s) / leak: %u blocks (%u %s)\n",
                  stats.peakBlocks, peakValue, peakUnit, stats.blocks, leakValue, leakUnit);
}

void OlMemoryProvider::finish()
{
    ProcessStatistics& record = processStatistics();
    if (!g_finished.exchange(true)) {
        writeExitReport(record.stats.snapshot());
    }
}

bool OlMemoryProvider::isFinished()
{
    return g_finished.load(std::memory_order_relaxed);
}

} // namespace orlet
