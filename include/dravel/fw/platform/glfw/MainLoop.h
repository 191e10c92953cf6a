#pragma once
// The main loop over the engine's root frame: update (start-up first, then
// input and the per-frame update), render, swap, event poll, deferred tasks,
// geometry saving and the frame limiter, once per iteration.
#include <array>

#include "dravel/fw/input/Glfwp.h"

namespace dravel::fw::frame {
class MainFrame;
}

namespace dravel::fw::platform {

// Runs until the update step returns non-zero and returns that value.
int mainLoop(frame::MainFrame& frame);
// One update step: 0 keeps running; a negative start-up code or 1 ends.
int updateFrame(frame::MainFrame& frame);
void renderFrame(frame::MainFrame& frame);

// True once the root frame's start-up has completed.
bool isFrameStarted();
// Forces the next iteration to hand the swap interval to the window again.
void invalidateSwapInterval();
// Back to the state before the first iteration (for a new root frame).
void resetMainLoopState();

// Pad poll state: one warm-up counter per joystick slot.
struct PadPollState {
    static constexpr int kWarmUpPolls = 10;
    std::array<int, glfwp::kSlotCount> warmUp{};
    bool padIfInactiveRead = false;
    bool padIfInactive = false;
};
PadPollState& padPollState();

// Feeds the root frame's pad record from the first slot that has held a pad
// for more than ten polls. `focused` is whether the main window has the
// focus; an unfocused window reads idle pads unless `pad_if_inactive`.
void pollPadInput(frame::MainFrame& frame, float dt, bool focused);
void checkPadPresence(frame::MainFrame& frame);
// The pad type (0, 1, 3 or 6) of a device id (vendor << 16 | product).
int padTypeForDevice(uint32_t deviceId);

// Replays a key event through the window's key callback (debug mode only).
void injectKeyCallback(int action, int key, int modifiers);

} // namespace dravel::fw::platform
