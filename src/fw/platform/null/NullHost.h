#pragma once
// A host without a window: the frame runs on a fixed time step, what it asks
// of the window (title, cursor, swap interval) is recorded, and window input
// is whatever a test or probe queues. With `offscreenGl` it makes a GL
// context without any display server (OffscreenGl), so the frame draws as it
// would into a window; without it the host draws nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/input/WindowEvents.h"
#include "fw/platform/MainLoop.h"

namespace dravel::fw::platform {

class OffscreenGl;

class NullHost final : public LoopHost {
public:
    struct Options {
        int framebufferWidth = 0;
        int framebufferHeight = 0;
        bool offscreenGl = false;
        // The step the clock advances by at each event poll.
        int64_t stepNs = kFixedFrameStepNs;
        // Told of each loop call the host serves ("swap", "events",
        // "geometry"), for tests of the loop's order.
        std::function<void(std::string_view call)> observe;
    };

    explicit NullHost(HostEnvironment environment);
    NullHost(HostEnvironment environment, Options options);
    ~NullHost() override;

    const HostEnvironment& environment() const override { return environment_; }
    int openWindow(int& framebufferWidth, int& framebufferHeight) override;
    void setTitle(std::string_view title) override { title_ = std::string(title); }
    void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool setCursorShape(CursorShape shape) override;
    void framebufferSize(int& width, int& height) const override;
    void setSwapInterval(int interval) override { swapInterval_ = interval; }
    bool followsRealTime() const override { return false; }
    bool isHeadless() const override { return true; }
    void requestClose() override { closeRequested_ = true; }
    input::WindowEvents& windowEvents() override { return events_; }

    bool closeRequested() override;
    int64_t now() override { return nowNs_; }
    void onFrameStarted() override {}
    void beforeUpdate(frame::MainFrame&, float) override {}
    void beginRender(const std::array<float, 4>& clearColour) override;
    void endDraw() override;
    void endRender() override;
    void swapBuffers() override { tell("swap"); }
    void pollEvents() override;
    void saveGeometryIfDue() override { tell("geometry"); }
    int windowResult() const override { return windowResult_; }
    // Recorded, not applied: the null window keeps its size.
    frame::WindowStateRecord applyWindowChange(const frame::WindowChangeRequest& request) override
    {
        windowRequests_.push_back(request);
        return currentWindowState();
    }

    // What the frame asked for last.
    const std::string& title() const { return title_; }
    bool cursorVisible() const { return cursorVisible_; }
    CursorShape cursorShape() const { return cursorShape_; }
    int swapInterval() const { return swapInterval_; }
    const std::vector<frame::WindowChangeRequest>& windowRequests() const { return windowRequests_; }

private:
    void tell(std::string_view call) const;

    HostEnvironment environment_;
    Options options_;
    input::WindowEvents events_;
    std::unique_ptr<OffscreenGl> gl_;
    int windowResult_ = 0;
    int64_t nowNs_ = 0;
    bool closeRequested_ = false;
    std::string title_;
    bool cursorVisible_ = true;
    CursorShape cursorShape_ = CursorShape::Arrow;
    int swapInterval_ = 1;
    std::vector<frame::WindowChangeRequest> windowRequests_;
};

} // namespace dravel::fw::platform
