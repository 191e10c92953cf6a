#pragma once
// Joystick access for the pad poll, over GLFW's joystick API.
// Stand-in: the input and pads work replaces this file's body with the full
// joystick layer; until then it reads GLFW's joysticks directly and lets a
// test or smoke run inject a pad into a slot.
#include <cstdint>
#include <string_view>
#include <vector>

namespace glfwp {

constexpr int kSlotCount = 15;

// 1 when a pad is present in `slot` (0-14), else 0. Publishes the slot and
// its device id (USB vendor << 16 | product) for the pad poll.
int pollJoystick(int slot);
// The slot and device id published by the last poll that found a pad.
int polledSlot();
uint32_t polledDeviceId();

// Button bytes (hats as four d-pad buttons each) and axis values (-1 … 1)
// of `slot`; null with count 0 when no pad is there.
const unsigned char* getJoystickButtons(int slot, int& count);
const float* getJoystickAxes(int slot, int& count);

// Device id from a joystick GUID: the vendor and product words, stored
// little-endian at bytes 4-5 and 8-9 of the 16-byte GUID (32 hex digits).
// 0 when the text is not such a GUID.
uint32_t deviceIdFromGuid(std::string_view guid);

// Injected pads take precedence over the real device in their slot.
struct InjectedPad {
    uint32_t deviceId = 0;
    std::vector<unsigned char> buttons;
    std::vector<float> axes;
};
void injectPad(int slot, InjectedPad pad);
void removeInjectedPad(int slot);
void clearInjectedPads();

} // namespace glfwp
