#pragma once
// A per-frame measurement summed up over fixed periods for the on-screen
// debug text: the last completed period is what the debug lines show.
#include <cstdint>

namespace dravel::fw::debug {

struct PeriodStatistics {
    double period = 1.0; // seconds; 0 or less never ends a period
    double elapsed = 0.0;
    std::int32_t count = 0;
    double min = 0.0;
    double max = 0.0;
    double sum = 0.0;
    std::int32_t periods = 0;
    double lastElapsed = 0.0;
    std::int32_t lastCount = 0;
    double lastMin = 0.0;
    double lastMax = 0.0;
    double lastSum = 0.0;
    // min, max and sum hold a value. The sample that ends a period starts the
    // next one with this flag clear, so the period's second sample sets them
    // again: from the second period on, the first sample is counted in count
    // but not in min, max and sum, as the debug display has always shown it.
    bool started = false;

    // One sample `value`, measured over `dt` seconds.
    void add(double dt, double value);
    // lastSum / lastCount, 0 before a period has completed with a sample.
    double lastAverage() const { return lastCount < 1 ? 0.0 : lastSum / lastCount; }
};

} // namespace dravel::fw::debug
