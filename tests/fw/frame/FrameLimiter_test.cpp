// The frame limiter against a fake clock: whole-millisecond sleeps, frame
// and update times, and no sleep when a frame already took its time.
#include "fw/frame/FrameLimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dravel::fw::frame {
namespace {

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kUs = 1000;

// A clock that only moves when the test or a sleep moves it.
struct FakeTime {
    std::int64_t nowNs = 5 * kMs;
    std::vector<std::uint32_t> sleeps;

    FrameLimiter limiter()
    {
        return FrameLimiter([this] { return nowNs; },
                            [this](std::uint32_t ms) {
                                sleeps.push_back(ms);
                                nowNs += static_cast<std::int64_t>(ms) * kMs;
                            });
    }
};

TEST(Limiter, Fps30NoSleepAt40ms)
{
    FakeTime time;
    FrameLimiter limiter = time.limiter();
    EXPECT_EQ(limiter.limitFrameRate(), 0.0f) << "the first call starts the measurement";
    limiter.targetFps = 30;
    time.nowNs += 40 * kMs;
    limiter.drawTime = 0.015f;
    EXPECT_FLOAT_EQ(limiter.limitFrameRate(), 0.040f);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_FLOAT_EQ(limiter.frameTime, 0.040f);
    EXPECT_FLOAT_EQ(limiter.updateTime, 0.025f);
}

TEST(Limiter, SleepsTheRestOfTheSlotInWholeMilliseconds)
{
    struct Case {
        int fps;
        std::int64_t frameNs;
        std::vector<std::uint32_t> sleeps;
    };
    const Case cases[] = {
        {60, 5 * kMs + 300 * kUs, {11}}, // (16666 - 5300) / 1000
        {60, 16 * kMs, {0}},             // 666 us left: rounds down to 0 ms
        {60, 16 * kMs + 666 * kUs, {}},  // exactly the slot
        {30, 0, {33}},                   // clock did not move
        {0, 1 * kMs, {}},                // no target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fps << " fps, frame " << c.frameNs << " ns");
        FakeTime time;
        FrameLimiter limiter = time.limiter();
        limiter.limitFrameRate();
        limiter.targetFps = c.fps;
        time.nowNs += c.frameNs;
        const float frameTime = limiter.limitFrameRate();
        EXPECT_EQ(time.sleeps, c.sleeps);
        const std::int64_t sleptUs = c.sleeps.empty() ? 0 : c.sleeps[0] * 1000;
        EXPECT_FLOAT_EQ(frameTime, static_cast<float>(static_cast<double>(c.frameNs / kUs + sleptUs) / 1e6))
            << "the sleep counts to this frame";
    }
}

TEST(Limiter, SteadyFrameRateSleepsEveryFrame)
{
    FakeTime time;
    FrameLimiter limiter = time.limiter();
    limiter.targetFps = 30;
    limiter.limitFrameRate();
    time.sleeps.clear();
    for (int frame = 0; frame < 4; ++frame) {
        time.nowNs += 10 * kMs;
        limiter.limitFrameRate();
    }
    EXPECT_EQ(time.sleeps, (std::vector<std::uint32_t>{23, 23, 23, 23}));
}

TEST(Limiter, ClockGoingBackCountsAsNoTime)
{
    FakeTime time;
    FrameLimiter limiter = time.limiter();
    limiter.limitFrameRate();
    time.nowNs -= 3 * kMs;
    EXPECT_EQ(limiter.limitFrameRate(), 0.0f);
    time.nowNs += 2 * kMs;
    EXPECT_FLOAT_EQ(limiter.limitFrameRate(), 0.002f) << "measured from the last tick";
}

} // namespace
} // namespace dravel::fw::frame
