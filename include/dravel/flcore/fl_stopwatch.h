#pragma once
// The timers' stopwatch, in nanoseconds of the monotonic clock.
#include <cstdint>
#include <limits>

namespace dravel::flcore {

class fl_stopwatch {
public:
    // The stop time while the stopwatch runs.
    static constexpr std::int64_t kNotStopped = std::numeric_limits<std::int64_t>::min();

    fl_stopwatch() { restart(); }

    void restart();
    // A second stop keeps the later time.
    void stop();
    bool isStopped() const { return stopped_; }
    std::int64_t stopTime() const { return stop_; }
    // (stopped ? stop : now) - start.
    std::int64_t elapsed() const;

private:
    std::int64_t start_ = 0;
    std::int64_t stop_ = kNotStopped;
    bool stopped_ = false;
};

} // namespace dravel::flcore
