#pragma once
// The joystick layer under the pad poll: one pad, the current pad, is read per
// poll, as a gamepad when the backend answers it as one and as a plain
// joystick otherwise, and both kinds come out in one shape: a 28-entry button
// array and up to six axes in -1..1. Joysticks 0-3 are served; a joystick
// that fails to read is left alone for two seconds. Main thread only.
#include <cstdint>
#include <string_view>

#include "fw/platform/glfw/JoystickBackend.h"

namespace glfwp {

// The pad poll walks this many slots; only the first four can hold a pad.
constexpr int kSlotCount = 15;
constexpr int kButtonCount = 28;
constexpr int kAxisCount = 6;
// The product id of a pad read as a gamepad, and of no pad.
constexpr uint32_t kGamepadProductId = 0xA1234567u;
constexpr uint32_t kNoProductId = 0xFFFFFFFFu;

// 1 when joystick `joy` delivered data and is now the current pad, else 0.
int pollJoystick(int joy);
// The current pad's buttons (count 28): entries 0-11 are buttons 1-12, 14-17
// the hat's up, right, down and left. Null with count 0 unless `joy` is the
// current pad.
const unsigned char* getJoystickButtons(int joy, int& count);
// The current pad's axes X, Y, Z, R, U, V; count is the number the pad has,
// the others read 0. Null with count 0 unless `joy` is the current pad.
const float* getJoystickAxes(int joy, int& count);

// The current pad's index (-1 when none) and its product id (vendor << 16 |
// product, kGamepadProductId or kNoProductId).
int padIndex();
uint32_t productId();
// Bit n: joystick n answered as a gamepad on its last poll.
uint32_t xinputMask();
// The current pad's records as read by the last successful poll.
const JoystickPosition& position();
const JoystickCaps& caps();
// Back to the start: no pad, nothing throttled.
void resetState();

// The backend the layer asks; null restores the GLFW one. The caller keeps
// the backend alive while it is set.
void setBackend(JoystickBackend* backend);

// Hundredths of a degree for a d-pad: up wins over down, left over right;
// kPovCentred when no direction is held.
uint32_t povFromDirections(bool up, bool down, bool left, bool right);

// Device id from a joystick GUID: the vendor and product words, stored
// little-endian at bytes 4-5 and 8-9 of the 16-byte GUID (32 hex digits).
// 0 when the text is not such a GUID.
uint32_t deviceIdFromGuid(std::string_view guid);

} // namespace glfwp
