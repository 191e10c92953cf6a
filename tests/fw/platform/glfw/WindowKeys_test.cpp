// Key presses sent by xdotool to a real GLFW window on the test display reach
// the root frame through the window layer's callbacks.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/config/DravelConfig.h"
#include "TestRootFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "fw/platform/glfw/GlfwHost.h"
#include "fw/platform/glfw/WindowCallbacks.h"
#include "FrameStep.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;
using fw::input::KeyboardDevice;

using dravel::test::kFrame;

std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "window checks need an X display; the test command starts Xvfb";
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool is missing; run scripts/setup";
        std::optional<fw::platform::GlDriverStart> driverStart(std::in_place);
        ASSERT_TRUE(glfwInit());
        driverStart.reset();

        dir_.write("data/dravel.config", "dravel {\n    debug_mode: true\n}\n");
        fw::util::DravelConfig::unload();
        frame_ = test::makeRootFrame(dir_.file(""), dir_.file(""));
        ASSERT_TRUE(fw::util::DravelConfig::load());
        frame_->initialized_ = true;
        frame_->debugMode_ = true;
        fw::frame::setMainFrameInstance(frame_.get());
        hid_ = &fw::io::hid::HidSys::createInstance();
        input_ = fw::input::Input::createInstance();
        input_->initialize();

        // A title of its own, so that neither parallel window checks nor the
        // window of the case before in this process (whose destruction the
        // server may not have seen yet) share it.
        static int windows = 0;
        const std::string title = "window-keys-" + std::to_string(getpid()) + "-" + std::to_string(++windows);
        glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
        // Never the focused window: xdotool sends the keys to this window
        // itself then, not to whichever window has the focus when they
        // arrive, which another test's new window on the shared display
        // may have taken meanwhile.
        glfwWindowHint(GLFW_FOCUSED, GLFW_FALSE);
        glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
        window_ = glfwCreateWindow(64, 64, title.c_str(), nullptr, nullptr);
        glfwDefaultWindowHints();
        ASSERT_NE(window_, nullptr);
        fw::platform::detail::registerWindowCallbacks(window_);
        // Mapping takes a round trip to the server.
        const auto mapped = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (windowId_.empty() && std::chrono::steady_clock::now() < mapped) {
            glfwPollEvents();
            windowId_ = commandOutput("xdotool search --name '^" + title + "$' 2>/dev/null | head -n1");
        }
        ASSERT_FALSE(windowId_.empty()) << "xdotool cannot find the window";
    }
    void TearDown() override
    {
        if (window_ != nullptr) {
            glfwDestroyWindow(window_);
        }
        fw::frame::setMainFrameInstance(nullptr);
        frame_.reset();
        fw::input::Input::destroyInstance();
        fw::io::hid::HidSys::destroyInstance();
    }

    // Sends keys straight to this window (not to whichever has the focus).
    void xdotool(const std::string& action, const std::string& key)
    {
        const std::string command = "xdotool " + action + " --window " + windowId_ + " " + key;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The window's events as the host translated them, handed to the frame.
    void pollEvents()
    {
        glfwPollEvents();
        auto& frameEvents = test::hostOf(*frame_).windowEvents();
        windowHost_.windowEvents().drain(
            [&frameEvents](const fw::input::WindowEvent& event) { frameEvents.push(event); });
        frame_->drainWindowEvents();
    }
    // Polls the window's events until `done` or ten seconds have passed (the
    // X server and xdotool may be slow on a busy machine).
    bool pollUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            pollEvents();
            if (done()) {
                return true;
            }
            usleep(5000);
        }
        return false;
    }

    test::TempDir dir_;
    // Where the window callbacks deliver; it never opens a window of its own.
    fw::platform::GlfwHost windowHost_{{}};
    test::RootFramePtr frame_;
    fw::io::hid::HidSys* hid_ = nullptr;
    fw::input::Input* input_ = nullptr;
    GLFWwindow* window_ = nullptr;
    std::string windowId_;
};

TEST_F(WindowKeys, F6ReloadsTheConfigurationInDebugMode)
{
    test::CapturingSink sink;
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dir_.write("data/dravel.config", "dravel {\n    debug_mode: true\n    marker: reloaded\n}\n");
    xdotool("key", "F6");
    EXPECT_TRUE(pollUntil([&] { return sink.contains("dravel.config reloaded."); }));
    EXPECT_EQ(fw::util::DravelConfig::getString("marker", ""), "reloaded");
}

TEST_F(WindowKeys, HeldKeyRepeatsInThePressFrameAfterHalfASecondAndEveryTenthAfter)
{
    // The key is held for real; time is stepped in 60 fps frames so the count
    // does not depend on the machine's speed.
    KeyboardDevice& keyboard = input_->keyboard();
    const uint8_t code = MainFrameLocal::keyboardCode(GLFW_KEY_A);
    xdotool("keydown", "a");
    ASSERT_TRUE(pollUntil([&] { return hid_->pending() > 0; })) << "the press did not arrive";
    std::vector<int> repeatFrames;
    for (int frame = 0; frame < 39; ++frame) { // 0.65 s
        pollEvents();
        input_->update(kFrame);
        if ((keyboard.state(code) & KeyboardDevice::kRepeat) != 0) {
            repeatFrames.push_back(frame);
        }
        EXPECT_NE(keyboard.state(code) & KeyboardDevice::kHeld, 0) << "frame " << frame;
        input_->endFrame();
    }
    xdotool("keyup", "a");
    EXPECT_TRUE(pollUntil([&] {
        input_->update(kFrame);
        return (keyboard.state(code) & KeyboardDevice::kHeld) == 0;
    }));
    ASSERT_EQ(repeatFrames.size(), 3u);
    EXPECT_EQ(repeatFrames[0], 0);
    EXPECT_NEAR(repeatFrames[1], 30, 1);
    // 0.1 s is six frames; float steps may land on the seventh.
    EXPECT_NEAR(repeatFrames[2] - repeatFrames[1], 6, 1);
}

TEST_F(WindowKeys, WaitingMarkKeepsKeysFromListenersAndAStateFlagPostsThemToTheGui)
{
    std::vector<int> heard;
    frame_->addInputListener(frame_->inputListeners_.keyDown, [&heard](int key, int, bool&) { heard.push_back(key); });
    hid_->addListener(frame_.get());
    frame_->inputBlocked_ = true;

    // F9 after b: the debug keys act before the block, so the pause shows
    // that b has been through the window layer.
    xdotool("key", "b F9");
    ASSERT_TRUE(pollUntil([&] { return frame_->isPaused(); }));
    frame_->paused_ = false;
    hid_->dispatch(kFrame);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(frame_->guiInputQueue_.takeAll().empty());
    EXPECT_EQ(hid_->pending(), 0) << "nothing was queued while blocked";

    frame_->setStateFlags(0x1, true);
    xdotool("key", "c");
    ASSERT_TRUE(pollUntil([&] { return hid_->pending() >= 2; })) << "press and release";
    hid_->dispatch(kFrame);
    hid_->removeListener(frame_.get());
    EXPECT_TRUE(heard.empty());
    const auto events = frame_->guiInputQueue_.takeAll();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].points[0].kind, 9);
    EXPECT_EQ(events[0].points[0].value, GLFW_KEY_C);
}

} // namespace
} // namespace dravel
