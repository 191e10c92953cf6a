#include "orlet/OlTimer.h"

#include <time.h>

namespace orlet::OlTimer {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

} // namespace

// The monotonic clock counts in nanoseconds and never jumps with the wall clock.
std::int64_t getCounter()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    return std::int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

std::int64_t getFrequency()
{
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return 0;
    return kNanosecondsPerSecond;
}

} // namespace orlet::OlTimer
