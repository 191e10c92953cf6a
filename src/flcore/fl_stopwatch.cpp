#include "dravel/flcore/fl_stopwatch.h"

#include "dravel/fw/time/SteadyClock.h"

namespace dravel::flcore {

// The engine's steady clock is clock_gettime(CLOCK_MONOTONIC) on Linux and
// already counts nanoseconds: there are no counter ticks to convert.

void fl_stopwatch::restart()
{
    start_ = fw::time::steadyNowNs();
    stop_ = kNotStopped;
    stopped_ = false;
}

void fl_stopwatch::stop()
{
    stop_ = fw::time::steadyNowNs();
    stopped_ = true;
}

std::int64_t fl_stopwatch::elapsed() const
{
    return (stopped_ ? stop_ : fw::time::steadyNowNs()) - start_;
}

} // namespace dravel::flcore
