/*
 * Checks how the clock derives server time: a reported time plus the milliseconds that have since
 * passed on a monotonic source, counted in seconds from an epoch that start() sets. The fixture
 * moves that source by hand, so a test passes time first and then calls advance() to have it
 * counted. The epoch and sleep tests use the real clock instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "ScopedTimeZone.h"
#include "purchase/Clock.h"

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1000 * 1000;

// A clock whose monotonic source the test moves by hand.
class Clock : public ::testing::Test {
protected:
    // The source reads nowNs_, which is declared before clock_ and so already has its value when
    // start() runs.
    Clock() : clock_([this] { return nowNs_; }) { clock_.start(); }

    void passMs(std::int64_t milliseconds) { nowNs_ += milliseconds * kNanosecondsPerMillisecond; }

    std::int64_t nowNs_ = 5'000 * kNanosecondsPerMillisecond;
    purchase::Clock clock_;
};

TEST_F(Clock, ServerSeconds)
{
    // 10 seconds plus 2500 ms make 12.5, and the fraction is dropped.
    clock_.updateServerTime(clock_.epoch() + 10);
    passMs(2500);
    clock_.advance();
    EXPECT_EQ(clock_.serverSeconds(), 12u);
}

TEST_F(Clock, OnlyNewerServerTimesAreTaken)
{
    clock_.updateServerTime(1000);
    passMs(300);
    clock_.advance();
    // Neither an older nor an equal time may replace 1000 or reset the 300 ms already counted.
    clock_.updateServerTime(900);
    clock_.updateServerTime(1000);
    EXPECT_EQ(clock_.serverTime(), 1000);
    EXPECT_EQ(clock_.adjustMs(), 300);

    // A newer time restarts the adjustment from that moment.
    clock_.updateServerTime(1001);
    EXPECT_EQ(clock_.adjustMs(), 0);
    passMs(40);
    clock_.advance();
    EXPECT_EQ(clock_.adjustMs(), 40);
}

TEST_F(Clock, AdvanceWaitsForAServerTime)
{
    // These 700 ms pass before any server time is known and must not be added later, so the final
    // adjustment is 250 and not 950.
    passMs(700);
    clock_.advance();
    EXPECT_EQ(clock_.adjustMs(), 0);

    clock_.updateServerTime(clock_.epoch() + 1);
    passMs(250);
    clock_.advance();
    clock_.advance(); // no time passed: nothing added
    EXPECT_EQ(clock_.adjustMs(), 250);
}

TEST_F(Clock, ServerSecondsIsA31BitCount)
{
    // The offset has bit 31 set; clearing it leaves 5.
    clock_.updateServerTime(clock_.epoch() + 0x80000005LL);
    EXPECT_EQ(clock_.serverSeconds(), 5u);
}

TEST_F(Clock, NoServerTimeGivesZeroAndLogsWhenEnabled)
{
    std::vector<std::string> lines;
    clock_.setLogSink([&](const char* text) {
        lines.emplace_back(text);
        return 42;
    });
    EXPECT_EQ(clock_.serverSeconds(), 0u);
    EXPECT_TRUE(lines.empty()) << "logging is off until enabled";

    clock_.setLogEnabled(true);
    EXPECT_EQ(clock_.serverSeconds(), 0u);
    EXPECT_EQ(lines, std::vector<std::string>{"can't get localtime!\n"});
    // With logging enabled the sink's return value is passed back; once disabled, the result is
    // the length of the formatted text, 3 for "123".
    EXPECT_EQ(clock_.log("%d", 123), 42);
    clock_.setLogEnabled(false);
    EXPECT_EQ(clock_.log("%d", 123), 3);
}

TEST(ClockStart, EpochIsLocalMidnightOfFirstJuly2003)
{
    struct Case {
        const char* zone;
        std::int64_t epoch;
    };
    // 2003-07-01 00:00 UTC is 1057017600; summer time is in force in July.
    const Case cases[] = {
        {"UTC0", 1057017600},
        {"JST-9", 1057017600 - 9 * 3600},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1057017600 - 2 * 3600},
    };
    for (const Case& c : cases) {
        // The zone must be in place before start(), which works out the epoch from local time.
        const dravel::test::ScopedTimeZone zone(c.zone);
        purchase::Clock clock;
        clock.start();
        EXPECT_EQ(clock.epoch(), c.epoch) << c.zone;
    }
}

TEST(ClockSleep, Sleep10msWaitsAtLeastTenMilliseconds)
{
    const std::int64_t before = purchase::monotonicNanoseconds();
    purchase::sleep10ms();
    // Only the lower bound is checked, because the system may wake a sleeping thread late.
    EXPECT_GE(purchase::monotonicNanoseconds() - before, 10 * kNanosecondsPerMillisecond);
}

} // namespace
