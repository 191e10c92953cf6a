#pragma once
// The per-update pad poll over the joystick layer: a warm-up per joystick
// slot, one pad served, idle input while the window is in the background, and
// the pad type and button maps chosen from the device id.
#include <array>
#include <cstdint>

#include "fw/platform/glfw/Glfwp.h"

namespace dravel::fw::frame {
class MainFrame;
}

namespace dravel::fw::platform {

// Pad poll state: one warm-up counter per joystick slot.
struct PadPollState {
    static constexpr int kWarmUpPolls = 10;
    std::array<int, glfwp::kSlotCount> warmUp{};
    bool padIfInactiveRead = false;
    bool padIfInactive = false;
};
PadPollState& padPollState();

// Feeds the engine input object's pad record from the first slot that has
// held a pad for more than ten polls. `focused` is whether the main window has
// the focus; an unfocused window reads idle pads unless `pad_if_inactive`.
// The frame's block rule holds the pad's input back.
void pollPadInput(frame::MainFrame& frame, float dt, bool focused);
void checkPadPresence();
// The pad type (0, 1, 3 or 6) of a device id (vendor << 16 | product).
int padTypeForDevice(uint32_t deviceId);

} // namespace dravel::fw::platform
