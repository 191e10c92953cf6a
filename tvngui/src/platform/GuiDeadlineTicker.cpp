/*
 * Sleeps in fixed steps by moving an absolute deadline forward, so a late caller returns at once
 * until it has caught up.
 */
#include "GuiDeadlineTicker.h"

#include <time.h>

#include <cerrno>

namespace tvn::gui {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t monotonicNowNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

} // namespace

GuiDeadlineTicker::GuiDeadlineTicker(std::int64_t stepNanoseconds)
    : start_(monotonicNowNanoseconds()), deadline_(start_), step_(stepNanoseconds)
{
}

void GuiDeadlineTicker::sleepStep()
{
    deadline_ += step_;
    timespec until{};
    // Splits the deadline into seconds and remainder: 6,006,000,000 ns becomes 6 s and 6,000,000
    // ns.
    until.tv_sec = static_cast<time_t>(deadline_ / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(deadline_ % kNanosecondsPerSecond);
    // A signal ends the sleep early; repeating it with the same absolute time adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

std::int64_t GuiDeadlineTicker::elapsedNanoseconds() const
{
    return monotonicNowNanoseconds() - start_;
}

} // namespace tvn::gui
