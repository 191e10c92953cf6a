#include "dravel/fw/time/ThreadUtil.h"

#include <time.h>

#include <cerrno>

namespace dravel::fw::time::ThreadUtil {

void sleepMilliseconds(std::uint32_t milliseconds)
{
    // An absolute monotonic deadline keeps the precision across signal
    // interruptions: a resumed sleep does not start its interval over.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time_t(milliseconds / 1000);
    deadline.tv_nsec += long(milliseconds % 1000) * 1'000'000L;
    if (deadline.tv_nsec >= 1'000'000'000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace dravel::fw::time::ThreadUtil
