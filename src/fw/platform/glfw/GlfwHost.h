#pragma once
// The host over the GLFW window: the window and its GL context, the cursor,
// the title, the swap interval, translated window input, the pads and the
// window geometry. Main thread only; one at a time.
#include "dravel/fw/input/WindowEvents.h"
#include "fw/platform/MainLoop.h"

namespace dravel::fw::platform {

class GlfwHost final : public LoopHost {
public:
    // With a step, the loop's clock advances by it at each event poll
    // instead of following the time.
    explicit GlfwHost(HostEnvironment environment, int64_t clockStepNs = 0);
    ~GlfwHost() override;
    GlfwHost(const GlfwHost&) = delete;
    GlfwHost& operator=(const GlfwHost&) = delete;

    // The host the window callbacks deliver to; null when none exists.
    static GlfwHost* active();

    const HostEnvironment& environment() const override { return environment_; }
    int openWindow(int& framebufferWidth, int& framebufferHeight) override;
    void setTitle(std::string_view title) override;
    void setCursorVisible(bool visible) override;
    void setCursorPos(int x, int y) override;
    bool setCursorShape(CursorShape shape) override;
    void framebufferSize(int& width, int& height) const override;
    void setSwapInterval(int interval) override { swapInterval_ = interval; }
    bool followsRealTime() const override { return clockStepNs_ == 0; }
    void requestClose() override;
    input::WindowEvents& windowEvents() override { return events_; }

    bool closeRequested() override;
    int64_t now() override;
    void onFrameStarted() override;
    void beforeUpdate(frame::MainFrame& frame, float dt) override;
    void beginRender(const std::array<float, 4>& clearColour) override;
    void endDraw() override;
    void endRender() override;
    void swapBuffers() override;
    void pollEvents() override;
    void saveGeometryIfDue() override;

    // 0 or a WindowError.
    int windowResult() const override { return windowResult_; }
    // The window callbacks only reach the frame's life cycle once it started.
    bool frameStarted() const { return frameStarted_; }
    // Forces the next swap to hand the swap interval to the window again
    // (after a fullscreen switch).
    void invalidateSwapInterval() { swapIntervalApplied_ = -1; }

    // Window_change.cpp: a job's window change and the window's state.
    frame::WindowStateRecord applyWindowChange(const frame::WindowChangeRequest& request) override;
    frame::WindowStateRecord currentWindowState() const override;
    bool largestVideoMode(int& width, int& height) const override;

private:
    HostEnvironment environment_;
    input::WindowEvents events_;
    int windowResult_ = 0;
    bool windowOpened_ = false;
    bool frameStarted_ = false;
    int swapInterval_ = 1;
    int swapIntervalApplied_ = -1;
    int64_t clockStepNs_ = 0;
    int64_t steppedNowNs_ = 0;
};

} // namespace dravel::fw::platform
