#pragma once
// Measures the bytes code takes from the counting allocator, live and at
// most at once: on construction one block lifts the live byte count to its
// peak, so any rise of the peak afterwards is what the code held beyond that
// at its busiest. The lift is freed when the probe goes.
#include <cstdint>

#include "orlet/OlMemory.h"

namespace dravel::test {

class PeakBytesProbe {
public:
    PeakBytesProbe()
    {
        const orlet::OlMemoryStatistics::Snapshot warm = orlet::OlMemoryProvider::getStatistics();
        lift_ = orlet::OlMemoryProvider::allocate(warm.peakBytes - warm.bytes, 0);
        before_ = orlet::OlMemoryProvider::getStatistics();
    }
    ~PeakBytesProbe() { orlet::OlMemoryProvider::deallocate(lift_); }
    PeakBytesProbe(const PeakBytesProbe&) = delete;
    PeakBytesProbe& operator=(const PeakBytesProbe&) = delete;

    // False when the lift failed (the probe would then miss a peak below
    // the earlier one).
    bool isAtPeak() const { return lift_ != nullptr && before_.bytes == before_.peakBytes; }
    // Bytes taken and not given back since construction.
    std::int64_t liveGrowth() const
    {
        return static_cast<std::int64_t>(orlet::OlMemoryProvider::getStatistics().bytes) -
               static_cast<std::int64_t>(before_.bytes);
    }
    // Bytes by which the peak rose since construction.
    std::int64_t peakGrowth() const
    {
        return static_cast<std::int64_t>(orlet::OlMemoryProvider::getStatistics().peakBytes) -
               static_cast<std::int64_t>(before_.peakBytes);
    }

private:
    void* lift_ = nullptr;
    orlet::OlMemoryStatistics::Snapshot before_;
};

} // namespace dravel::test
