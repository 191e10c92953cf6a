#pragma once
// The main loop over the engine's root frame, the same for every host: update
// (start-up first, then input and the per-frame update), render, swap, event
// poll, deferred tasks, geometry saving and the frame limiter, once per
// iteration; then the timed shutdown, still rendering.
#include <array>
#include <cstdint>

#include "dravel/fw/platform/Host.h"

namespace dravel::fw::frame {
class MainFrame;
}

namespace dravel::fw::platform {

// The step of a host's clock that advances by a fixed step at each event
// poll instead of following the time: one frame at 60 a second.
inline constexpr int64_t kFixedFrameStepNs = 16'666'667;

// What the main loop needs of a host beyond what the frame may ask of it.
class LoopHost : public Host {
public:
    // The window's close button or an exit signal asked to end the program.
    virtual bool closeRequested() = 0;
    // Nanoseconds of the clock the loop measures its steps with.
    virtual int64_t now() = 0;
    // Once, when the frame's start-up has finished.
    virtual void onFrameStarted() = 0;
    // Before each per-frame update: the pointer and pad state it will read.
    virtual void beforeUpdate(frame::MainFrame& frame, float dt) = 0;
    // Around the frame's draw: viewport and clear before it, the end of its
    // drawing before the frame's end of frame, and the draw queue's flush
    // after that.
    virtual void beginRender(const std::array<float, 4>& clearColour) = 0;
    virtual void endDraw() = 0;
    virtual void endRender() = 0;
    virtual void swapBuffers() = 0;
    virtual void pollEvents() = 0;
    // Saves the window geometry once it has rested long enough.
    virtual void saveGeometryIfDue() = 0;
    // What openWindow returned: 0 or a negative error.
    virtual int windowResult() const = 0;
};

class MainLoop {
public:
    MainLoop(frame::MainFrame& frame, LoopHost& host) : frame_(frame), host_(host) {}

    // Runs until the update step returns non-zero and returns that value.
    int run();
    // One update step: 0 keeps running; a negative start-up code or 1 ends.
    int update();
    void render();
    // The timed shutdown, rendering between its steps: its last result
    // (negative when the run failed).
    int shutDown();

    bool frameStarted() const { return stage_ == Stage::Running; }

private:
    enum class Stage { Initialising, Running };

    frame::MainFrame& frame_;
    LoopHost& host_;
    Stage stage_ = Stage::Initialising;
    bool previousUpdateStamped_ = false;
    int64_t previousUpdateNs_ = 0;
};

} // namespace dravel::fw::platform
