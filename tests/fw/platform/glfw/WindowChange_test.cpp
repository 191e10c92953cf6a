// Window changes the configuration screens ask for reach the real window on
// the test display: a size, full screen on the monitor and back, and the
// largest monitor's mode; through the root frame's jobs the completion gets
// the window as it became.
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/Window.h"
#include "TempDir.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/EnginePaths.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace dravel {
namespace {

using fw::frame::WindowChangeRequest;
using fw::frame::WindowStateRecord;

TEST(WindowChange, HostAppliesSize)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "window checks need an X display; the test command starts Xvfb";
    test::TempDir dir;
    fw::util::EnginePaths::setDataDirectory(dir.path().string());
    std::optional<fw::platform::GlDriverStart> driverStart(std::in_place);
    ASSERT_TRUE(glfwInit());
    {
        fw::platform::GlfwHost host({});
        int width = 0;
        int height = 0;
        ASSERT_EQ(host.openWindow(width, height), 0);
        driverStart.reset();

        int monitorWidth = 0;
        int monitorHeight = 0;
        ASSERT_TRUE(host.largestVideoMode(monitorWidth, monitorHeight));
        EXPECT_GT(monitorWidth, 0);

        // Full screen takes the monitor's mode; a size asked for meanwhile is
        // the one the window comes back with.
        WindowChangeRequest full;
        full.windowMode = 1;
        const WindowStateRecord onMonitor = host.applyWindowChange(full);
        EXPECT_TRUE(onMonitor.fullscreen);
        EXPECT_EQ(onMonitor.width, monitorWidth);
        WindowChangeRequest size;
        size.width = 640;
        size.height = 360;
        EXPECT_EQ(host.applyWindowChange(size).width, monitorWidth);
        WindowChangeRequest window;
        window.windowMode = 0;
        const WindowStateRecord back = host.applyWindowChange(window);
        EXPECT_FALSE(back.fullscreen);
        EXPECT_EQ(back.width, 640);
        EXPECT_EQ(back.height, 360);

        // Through the root frame's jobs, on its next update.
        fw::thread::JobManager* jobs = fw::thread::JobManager::createAndStart("mth_invoke", 0);
        fw::frame::setMainFrameJobManager(jobs);
        fw::frame::setMainFrameWindowHost(&host);
        jobs->update();
        size.width = 800;
        size.height = 450;
        std::optional<WindowStateRecord> answer;
        ASSERT_TRUE(fw::frame::postWindowChange(size, [&answer](const WindowStateRecord& state) { answer = state; }));
        EXPECT_FALSE(answer) << "the change waits for the main thread's jobs";
        jobs->update();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->width, 800);
        EXPECT_EQ(answer->height, 450);
        EXPECT_FALSE(answer->fullscreen);
        // The X server resizes on its own time and the host's record follows
        // the size event, which a later poll delivers.
        int shown = 0;
        int shownHeight = 0;
        WindowStateRecord now;
        for (int i = 0; i < 400 && (shown != 800 || now.width != 800); ++i) {
            glfwPollEvents();
            glfwGetWindowSize(fw::platform::mainWindow(), &shown, &shownHeight);
            ASSERT_TRUE(fw::frame::queryWindowState(now));
            if (shown != 800 || now.width != 800) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        EXPECT_EQ(shown, 800) << "the window itself has the size";
        EXPECT_EQ(now.tag, WindowChangeRequest::kUnchanged);
        EXPECT_EQ(now.width, 800);

        fw::frame::setMainFrameWindowHost(nullptr);
        fw::frame::setMainFrameJobManager(nullptr);
        fw::thread::JobManager::destroyInstance(jobs);
    }
    fw::util::EnginePaths::setDataDirectory("");
}

} // namespace
} // namespace dravel
