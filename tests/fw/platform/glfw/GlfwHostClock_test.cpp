// The window host's loop clock: the time itself, or (for window probes) a
// clock that advances by its step at each event poll and at nothing else.
#include "fw/platform/glfw/GlfwHost.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "dravel/fw/time/SteadyClock.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace dravel {
namespace {

class GlfwHostClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "window checks need an X display; the test command starts Xvfb";
        const fw::platform::GlDriverStart driverStart;
        ASSERT_TRUE(glfwInit());
    }
};

TEST_F(GlfwHostClock, SteppedClockMovesOnlyByItsStepAtEachPoll)
{
    constexpr int64_t kStep = 16'666'667;
    fw::platform::GlfwHost host({}, kStep);
    const int64_t start = host.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(host.now(), start) << "the time passing moved the stepped clock";
    host.pollEvents();
    host.pollEvents();
    EXPECT_EQ(host.now(), start + 2 * kStep);
}

TEST_F(GlfwHostClock, UnsteppedClockFollowsTheTimeAcrossPolls)
{
    fw::platform::GlfwHost host({});
    const int64_t before = fw::time::steadyNowNs();
    const int64_t first = host.now();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    host.pollEvents();
    const int64_t second = host.now();
    EXPECT_GE(first, before);
    EXPECT_GE(second - first, 30'000'000);
    EXPECT_LE(second, fw::time::steadyNowNs());
}

} // namespace
} // namespace dravel
