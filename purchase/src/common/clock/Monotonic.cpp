/*
 * Reads the system's monotonic clock as one nanosecond count and builds a 10 ms sleep on it.
 * Changes to the wall clock don't affect either function.
 */
#include <cerrno>
#include <cstdint>
#include <limits>
#include <time.h>

#include "purchase/Clock.h"

namespace purchase {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000 * 1000 * 1000;
constexpr std::int64_t kSleepNanoseconds = 10 * 1000 * 1000;

} // namespace

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void sleep10ms()
{
    const std::int64_t now = monotonicNanoseconds();
    // The sum is capped at the largest value, as signed overflow would be undefined.
    const std::int64_t deadline = now > std::numeric_limits<std::int64_t>::max() - kSleepNanoseconds
                                      ? std::numeric_limits<std::int64_t>::max()
                                      : now + kSleepNanoseconds;
    timespec until{};
    // The deadline is split because tv_nsec must stay below one second: 6005000000 ns becomes 6 s
    // and 5000000 ns.
    until.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
    // An absolute deadline lets an interrupted sleep resume without drifting.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace purchase
