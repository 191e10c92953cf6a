// Period statistics of the debug lines: the roll at the end of a period, what
// the closing period keeps, and the next period's first sample left out of
// its minimum, maximum and sum.
#include "dravel/fw/debug/PeriodStatistics.h"

#include <gtest/gtest.h>

namespace dravel::fw::debug {
namespace {

TEST(PeriodStatistics, RollsOnSecond)
{
    constexpr double kDt = 1.0 / 60.0;
    PeriodStatistics statistics;
    for (int sample = 1; sample <= 59; ++sample) {
        statistics.add(kDt, sample);
    }
    EXPECT_EQ(statistics.periods, 0);
    EXPECT_EQ(statistics.count, 59);
    EXPECT_EQ(statistics.min, 1.0);
    EXPECT_EQ(statistics.max, 59.0);
    EXPECT_EQ(statistics.sum, 1770.0);

    // The accumulated time reaches 1.0 with the sixtieth sample.
    statistics.add(kDt, 60.0);
    EXPECT_EQ(statistics.periods, 1);
    EXPECT_EQ(statistics.lastCount, 59);
    EXPECT_EQ(statistics.lastMin, 1.0);
    EXPECT_EQ(statistics.lastMax, 59.0);
    EXPECT_EQ(statistics.lastSum, 1770.0);
    EXPECT_EQ(statistics.lastAverage(), 30.0);
    EXPECT_NEAR(statistics.lastElapsed, 59.0 * kDt, 1e-12) << "without the closing sample's time";
    EXPECT_EQ(statistics.elapsed, kDt);
    EXPECT_EQ(statistics.count, 1);
    EXPECT_FALSE(statistics.started);

    // The new period's next sample sets minimum, maximum and sum again, so
    // the sample that opened it counts only in count.
    statistics.add(kDt, 5.0);
    statistics.add(kDt, 7.0);
    EXPECT_EQ(statistics.count, 3);
    EXPECT_EQ(statistics.min, 5.0);
    EXPECT_EQ(statistics.max, 7.0);
    EXPECT_EQ(statistics.sum, 12.0);
    EXPECT_EQ(statistics.periods, 1);
}

TEST(PeriodStatistics, WithoutAPeriodNothingRolls)
{
    PeriodStatistics statistics;
    EXPECT_EQ(statistics.lastAverage(), 0.0) << "no completed period yet";
    statistics.period = 0.0;
    for (int sample = 0; sample < 10; ++sample) {
        statistics.add(1.0, sample);
    }
    EXPECT_EQ(statistics.periods, 0);
    EXPECT_EQ(statistics.count, 10);
    EXPECT_EQ(statistics.elapsed, 10.0);
    EXPECT_EQ(statistics.max, 9.0);
    EXPECT_EQ(statistics.lastAverage(), 0.0);
}

} // namespace
} // namespace dravel::fw::debug
