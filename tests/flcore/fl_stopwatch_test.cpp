// The timers' stopwatch: running, stopped (twice), restarted.
#include "dravel/flcore/fl_stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dravel::flcore {
namespace {

TEST(FlStopwatch, RunsStopsAndRestarts)
{
    fl_stopwatch watch;
    EXPECT_FALSE(watch.isStopped());
    // INT64_MIN stands for "not stopped", as no real stop time would be that low.
    EXPECT_EQ(watch.stopTime(), INT64_MIN);
    const std::int64_t early = watch.elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::int64_t later = watch.elapsed();
    EXPECT_GE(early, 0);
    // Elapsed time is in nanoseconds: the sleep of at least 2 ms adds 2'000'000 or more.
    EXPECT_GE(later - early, 2'000'000);

    watch.stop();
    const std::int64_t firstStop = watch.stopTime();
    const std::int64_t frozen = watch.elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(watch.isStopped());
    EXPECT_EQ(watch.elapsed(), frozen);
    EXPECT_GE(frozen, later);
    watch.stop();
    // A second stop is not ignored but moves the stop time forward, past the 1 ms sleep.
    EXPECT_GT(watch.stopTime(), firstStop);

    watch.restart();
    EXPECT_FALSE(watch.isStopped());
    EXPECT_EQ(watch.stopTime(), INT64_MIN);
    // Counting begins again at zero, while frozen holds at least the 2 ms slept before the stop.
    EXPECT_LT(watch.elapsed(), frozen);
}

} // namespace
} // namespace dravel::flcore
