/*
 * Exercises the conversion between an epoch in milliseconds and broken-down local fields, in both
 * directions, along with the zone text, the current time and the sleep helper. A record's zone is
 * its bias in minutes west of UTC, negative to the east, and the fields are read in that zone.
 * Fixed epochs and zones make the conversion results exact, while the system-clock and sleep
 * checks allow a tolerance.
 */
#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/time/Time.h"
#include "orlet/OlTimer.h"

using dravel::fw::time::Time;

namespace {

using dravel::test::ScopedTimeZone;

Time japanAt(std::int64_t epoch)
{
    Time time;
    // The zone has to be set before updateFields, which works the fields out from epoch and zone
    // together.
    time.zone = -540;
    time.epoch = epoch;
    time.updateFields();
    return time;
}

} // namespace

TEST(Time, ZoneBiasFollowsTz)
{
    {
        // TZ offsets are positive west of UTC, like the bias, so JST-9 gives -9 * 60 = -540 and
        // EST5 below gives 300.
        ScopedTimeZone zone("JST-9");
        EXPECT_EQ(Time::getTimeZoneBias(), -540);
        EXPECT_EQ(Time().zone, -540);
        EXPECT_FALSE(Time().isValid());
    }
    {
        ScopedTimeZone zone("EST5");
        EXPECT_EQ(Time::getTimeZoneBias(), 300);
    }
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(Time::getTimeZoneBias(), 0);
    }
}

TEST(Time, FieldsAreLocalToTheRecordsZone)
{
    const Time time = japanAt(0);
    ASSERT_TRUE(time.isValid());
    EXPECT_EQ(time.year, 70);
    EXPECT_EQ(time.month, 0);
    EXPECT_EQ(time.day, 1);
    EXPECT_EQ(time.hour, 9);
    EXPECT_EQ(time.minute, 0);
    EXPECT_EQ(time.weekDay, 4); // Thursday
    EXPECT_EQ(time.toString(), "1970/01/01 09:00:00 +0900");
}

TEST(Time, UpdateEpochRoundTripsFieldsAndMilliseconds)
{
    Time time;
    time.zone = -540;
    time.year = 124;
    time.month = 2;
    time.day = 5;
    time.hour = 14;
    time.minute = 7;
    time.second = 9;
    time.milliseconds = 250;
    ASSERT_TRUE(time.updateEpoch());
    EXPECT_EQ(time.epoch, 1709615229250); // 2024-03-05 05:07:09.250 UTC
    EXPECT_EQ(time.toString(), "2024/03/05 14:07:09 +0900");
    // The test sets no yearDay; it is derived from the date and counts from zero: 31 + 29 + 5 - 1
    // = 64 in a leap year.
    EXPECT_EQ(time.yearDay, 64);
    EXPECT_EQ(time.milliseconds, 250);
}

TEST(Time, YearsBefore1970AreInvalid)
{
    Time time;
    time.zone = 0;
    time.year = 69;
    time.month = 11;
    time.day = 31;
    time.hour = 23;
    EXPECT_FALSE(time.updateEpoch());
    EXPECT_FALSE(time.isValid());
    EXPECT_EQ(time.toString(), "invalid");

    // Before 1970 UTC but already 1970 in Japan: valid, milliseconds stay in range.
    const Time early = japanAt(-500);
    ASSERT_TRUE(early.isValid());
    EXPECT_EQ(early.hour, 8);
    EXPECT_EQ(early.second, 59);
    // Flooring -500 ms gives second -1 with 500 ms left over, and nine hours on from that is
    // 08:59:59.
    EXPECT_EQ(early.milliseconds, 500);
}

TEST(Time, ZoneText)
{
    Time time = japanAt(0);
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::None), "+0900");
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::Gmt), "GMT+0900");
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::Utc), "UTC+0900");
    time.zone = 0;
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::None), "+0000");
    time.zone = 210; // 3:30 west of UTC
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::None), "-0330");
    // The sign flips in the text: 345 minutes east is 5 * 60 + 45, hence +0545.
    time.zone = -345; // Nepal
    EXPECT_EQ(time.zoneText(Time::ZonePrefix::None), "+0545");
}

TEST(Time, CurrentUtcMatchesSystemClock)
{
    Time now;
    Time::getCurrentUtc(now);
    EXPECT_EQ(now.zone, 0);
    ASSERT_TRUE(now.isValid());
    const std::int64_t systemMs = std::int64_t(::time(nullptr)) * 1000;
    // time() drops the fraction of a second, so even a correct reading can differ by nearly 1000
    // ms.
    EXPECT_LE(std::llabs(now.epoch - systemMs), 2000);
    EXPECT_GE(now.milliseconds, 0);
    EXPECT_LT(now.milliseconds, 1000);
}

TEST(Time, InstalledWallClockIsRead)
{
    // 2026-12-19 18:30:05.250 UTC, then a moment before 1970 (floor to the
    // whole second).
    std::int64_t clockMs = 1'797'705'005'250;
    // The lambda refers to the local clockMs, so a later change to it shows in the next reading,
    // and the clock must be uninstalled before this function returns.
    Time::setWallClock([&] { return clockMs; });
    Time now;
    Time::getCurrentUtc(now);
    EXPECT_EQ(now.epoch, clockMs);
    EXPECT_EQ(now.toString(), "2026/12/19 18:30:05 +0000");
    EXPECT_EQ(now.milliseconds, 250);
    // Integer division makes this 16 ms, a step from .250 to .266 within the same second.
    clockMs += 1000 / 60;
    EXPECT_EQ(Time::getCurrentUtc(now).epoch, clockMs) << "read anew each time";
    Time::setWallClock({});
    Time::getCurrentUtc(now);
    EXPECT_LE(std::llabs(now.epoch - std::int64_t(::time(nullptr)) * 1000), 2000) << "the system's clock is back";
}

TEST(Time, SleepHasMillisecondPrecision)
{
    const std::int64_t frequency = orlet::OlTimer::getFrequency();
    ASSERT_GT(frequency, 0);
    auto elapsedMs = [&](std::uint32_t ms) {
        const std::int64_t start = orlet::OlTimer::getCounter();
        dravel::fw::time::ThreadUtil::sleepMilliseconds(ms);
        return double(orlet::OlTimer::getCounter() - start) * 1000.0 / double(frequency);
    };
    // Never early; the best of a few tries shows the precision even when a
    // busy machine delays some wake-ups.
    double bestZero = 1e9, bestThree = 1e9;
    for (int attempt = 0; attempt < 20; ++attempt) {
        bestZero = std::min(bestZero, elapsedMs(0));
        const double slept = elapsedMs(3);
        EXPECT_GE(slept, 3.0);
        bestThree = std::min(bestThree, slept);
    }
    EXPECT_LT(bestZero, 2.0);
    EXPECT_LT(bestThree, 6.0);
}
