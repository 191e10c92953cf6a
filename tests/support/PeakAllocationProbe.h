#pragma once
// Tells whether code takes any block from the counting allocator: on
// construction the live block count is lifted to its peak, so any block taken
// afterwards, even one given back, raises the peak. The lift is freed when
// the probe goes.
#include <cstdint>
#include <vector>

#include "orlet/OlMemory.h"

namespace dravel::test {

class PeakAllocationProbe {
public:
    PeakAllocationProbe()
    {
        const orlet::OlMemoryStatistics::Snapshot warm = orlet::OlMemoryProvider::getStatistics();
        lift_.reserve(warm.peakBlocks - warm.blocks + 16);
        while (orlet::OlMemoryProvider::getStatistics().blocks < orlet::OlMemoryProvider::getStatistics().peakBlocks &&
               lift_.size() < lift_.capacity()) {
            lift_.push_back(orlet::OlMemoryProvider::allocate(1, 0));
        }
        before_ = orlet::OlMemoryProvider::getStatistics();
    }
    ~PeakAllocationProbe()
    {
        for (void* block : lift_) {
            orlet::OlMemoryProvider::deallocate(block);
        }
    }
    PeakAllocationProbe(const PeakAllocationProbe&) = delete;
    PeakAllocationProbe& operator=(const PeakAllocationProbe&) = delete;

    // False when the live count could not be lifted to the peak (the probe
    // would then miss blocks taken below it).
    bool isAtPeak() const { return before_.blocks == before_.peakBlocks; }
    // Blocks by which the peak grew since construction.
    std::int64_t peakGrowth() const
    {
        return static_cast<std::int64_t>(orlet::OlMemoryProvider::getStatistics().peakBlocks) -
               static_cast<std::int64_t>(before_.peakBlocks);
    }

private:
    std::vector<void*> lift_;
    orlet::OlMemoryStatistics::Snapshot before_;
};

} // namespace dravel::test
