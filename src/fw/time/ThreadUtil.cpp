#include "dravel/fw/time/ThreadUtil.h"

#include <time.h>

#include <cerrno>

namespace dravel::fw::time::ThreadUtil {
namespace {

void sleepNanoseconds(std::uint64_t nanoseconds)
{
    // An absolute monotonic deadline keeps the precision across signal
    // interruptions: a resumed sleep does not start its interval over.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time_t(nanoseconds / 1'000'000'000U);
    deadline.tv_nsec += long(nanoseconds % 1'000'000'000U);
    if (deadline.tv_nsec >= 1'000'000'000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace

void sleepMilliseconds(std::uint32_t milliseconds)
{
    sleepNanoseconds(std::uint64_t(milliseconds) * 1'000'000U);
}

void sleepMicroseconds(std::uint32_t microseconds)
{
    sleepNanoseconds(std::uint64_t(microseconds) * 1'000U);
}

} // namespace dravel::fw::time::ThreadUtil
