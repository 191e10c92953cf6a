// The frame limiter against a fake clock: sleeps to the end of the slot,
// frame and update times, and no sleep when a frame already took its time;
// and the root frame's pacing: 60 a second from the start on a host that
// follows the time, none on a host that steps its clock.
#include "fw/frame/FrameLimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/input/WindowEvents.h"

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
                            [this](std::uint32_t us) {
                                sleeps.push_back(us);
                                nowNs += static_cast<std::int64_t>(us) * kUs;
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

TEST(Limiter, SleepsToTheEndOfTheSlot)
{
    struct Case {
        int fps;
        std::int64_t frameNs;
        std::vector<std::uint32_t> sleeps;
    };
    const Case cases[] = {
        {60, 5 * kMs + 300 * kUs, {11366}}, // 16666 - 5300
        {60, 16 * kMs, {666}},              // less than a millisecond is still waited for
        {60, 16 * kMs + 666 * kUs, {}},     // exactly the slot
        {30, 0, {33333}},                   // clock did not move
        {0, 1 * kMs, {}},                   // no target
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
        const std::int64_t sleptUs = c.sleeps.empty() ? 0 : c.sleeps[0];
        EXPECT_FLOAT_EQ(frameTime, static_cast<float>(static_cast<double>(c.frameNs / kUs + sleptUs) / 1e6))
            << "the sleep counts to this frame";
    }
}

TEST(Limiter, SteadyFrameRateSleepsEveryFrame)
{
    FakeTime time;
    FrameLimiter limiter = time.limiter();
    limiter.targetFps = 60;
    limiter.limitFrameRate();
    time.sleeps.clear();
    const std::int64_t start = time.nowNs;
    for (int frame = 0; frame < 60; ++frame) {
        time.nowNs += 10 * kMs + 500 * kUs;
        limiter.limitFrameRate();
    }
    EXPECT_EQ(time.sleeps, std::vector<std::uint32_t>(60, 6166));
    EXPECT_EQ(time.nowNs - start, 60 * 16666 * kUs) << "60 frames fill one second, not less";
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

// A window host whose loop runs on the time itself, as the player's does.
class RealTimeHost final : public platform::Host {
public:
    explicit RealTimeHost(platform::HostEnvironment environment) : environment_(std::move(environment)) {}
    const platform::HostEnvironment& environment() const override { return environment_; }
    int openWindow(int& width, int& height) override
    {
        width = 640;
        height = 360;
        return 0;
    }
    void setTitle(std::string_view) override {}
    void setCursorVisible(bool) override {}
    bool setCursorShape(platform::CursorShape) override { return true; }
    void framebufferSize(int& width, int& height) const override { width = height = 0; }
    void setSwapInterval(int) override {}
    bool followsRealTime() const override { return true; }
    void requestClose() override {}
    input::WindowEvents& windowEvents() override { return events_; }

private:
    platform::HostEnvironment environment_;
    input::WindowEvents events_;
};

// Two frames of 5 ms each through the root frame's limiter on a fake clock.
std::vector<std::uint32_t> sleepsOfTwoShortFrames(MainFrameLocal& frame)
{
    FakeTime time;
    frame.frameLimiter_ = time.limiter();
    frame.limitFrameRate();
    for (int n = 0; n < 2; ++n) {
        time.nowNs += 5 * kMs;
        frame.limitFrameRate();
    }
    return time.sleeps;
}

TEST(RootFramePacing, SixtyASecondFromTheStartUnlessTheHostStepsItsClock)
{
    test::TempDir dir;
    RealTimeHost windowHost({dir.file("exe"), dir.file("home"), false});
    MainFrameLocal player(windowHost);
    // The first call, with no frame behind it, waits a whole slot.
    EXPECT_EQ(sleepsOfTwoShortFrames(player), (std::vector<std::uint32_t>{16666, 11666, 11666}))
        << "a display without vertical sync must not set the pace";

    const test::RootFramePtr stepped = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    EXPECT_TRUE(sleepsOfTwoShortFrames(*stepped).empty()) << "a stepped clock runs as fast as it can draw";
}

} // namespace
} // namespace dravel::fw::frame
