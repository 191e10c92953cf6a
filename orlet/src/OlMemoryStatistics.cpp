#include "orlet/OlMemory.h"

namespace orlet {
namespace {

// Atomic maximum: the peaks are diagnostic, so a lost race between two
// raisers only ever leaves the larger of their values.
template <class T>
void raisePeak(std::atomic<T>& peak, T value)
{
    T seen = peak.load(std::memory_order_relaxed);
    while (seen < value && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

} // namespace

void OlMemoryStatistics::recordAllocation(std::uint32_t size)
{
    const std::uint64_t bytes = bytes_.fetch_add(size, std::memory_order_relaxed) + size;
    raisePeak(peakBytes_, bytes);
    const std::uint32_t blocks = blocks_.fetch_add(1, std::memory_order_relaxed) + 1;
    raisePeak(peakBlocks_, blocks);
}

void OlMemoryStatistics::recordRelease(std::uint32_t size)
{
    bytes_.fetch_sub(size, std::memory_order_relaxed);
    blocks_.fetch_sub(1, std::memory_order_relaxed);
}

OlMemoryStatistics::Snapshot OlMemoryStatistics::snapshot() const
{
    Snapshot out;
    out.blocks = blocks_.load(std::memory_order_relaxed);
    out.peakBlocks = peakBlocks_.load(std::memory_order_relaxed);
    out.bytes = bytes_.load(std::memory_order_relaxed);
    out.peakBytes = peakBytes_.load(std::memory_order_relaxed);
    return out;
}

} // namespace orlet
