/*
 * Translates GLFW's joystick data into XInput-style gamepad states and plain joystick positions. A
 * device with a gamepad mapping can be read through xinputState; readPosition and readCaps work
 * for any device present. Values are converted from GLFW's -1 to 1 floats into integer ranges.
 * Nothing is cached, so each call reads the device anew and reports failure when it is gone.
 */
#include "fw/platform/glfw/GlfwJoysticks.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "dravel/fw/time/SteadyClock.h"
#include "fw/platform/glfw/Glfwp.h"

namespace glfwp {
namespace {

// Pairs an index into GLFW's gamepad button array with the bit it sets in the XInput mask.
struct GamepadButton {
    int glfw;
    uint16_t xinput;
};
// The guide button has no XInput bit.
constexpr GamepadButton kGamepadButtons[] = {
    {GLFW_GAMEPAD_BUTTON_A, kXInputA},
    {GLFW_GAMEPAD_BUTTON_B, kXInputB},
    {GLFW_GAMEPAD_BUTTON_X, kXInputX},
    {GLFW_GAMEPAD_BUTTON_Y, kXInputY},
    {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, kXInputLeftShoulder},
    {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, kXInputRightShoulder},
    {GLFW_GAMEPAD_BUTTON_BACK, kXInputBack},
    {GLFW_GAMEPAD_BUTTON_START, kXInputStart},
    {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, kXInputLeftThumb},
    {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, kXInputRightThumb},
    {GLFW_GAMEPAD_BUTTON_DPAD_UP, kXInputDpadUp},
    {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, kXInputDpadRight},
    {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, kXInputDpadDown},
    {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, kXInputDpadLeft},
};

// The middle of the 0 to 65535 range that positionValue produces.
constexpr uint32_t kCentredPosition = 32767;
constexpr int kHatButtonsPerHat = 4;

bool isJoystickId(int joy)
{
    // GLFW reports an error for ids outside this range, so the methods check it first.
    return joy >= GLFW_JOYSTICK_1 && joy <= GLFW_JOYSTICK_LAST;
}

int16_t stickValue(float value)
{
    // Symmetric around 0: -1 gives -32767, not -32768, and 0.5 gives 16384. The clamp keeps the
    // cast within 16 bits.
    return int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// GLFW's triggers rest at -1.
uint8_t triggerValue(float value)
{
    // Shifts -1..1 to 0..2 before scaling: rest gives 0, half way 128, fully pressed 255.
    return uint8_t(std::lround((std::clamp(value, -1.0f, 1.0f) + 1.0f) * 127.5f));
}

uint32_t positionValue(float value)
{
    // -1 gives 0 and 1 gives 65535, the full unsigned 16-bit range.
    return uint32_t(std::lround((std::clamp(value, -1.0f, 1.0f) + 1.0f) * 32767.5f));
}

// GLFW appends four buttons per hat to the button list unless told not to at
// start-up, which the player does not do; the plain joystick reports its hat
// only as the POV.
int ownButtonCount(int buttonCount, int hatCount)
{
    // 16 listed buttons with one hat leave 12 real ones. The lower bound of 0 covers a device
    // whose button list was not delivered although it reports a hat.
    return std::max(0, buttonCount - kHatButtonsPerHat * hatCount);
}

} // namespace

std::optional<XInputState> GlfwJoysticks::xinputState(int joy)
{
    GLFWgamepadstate pad{};
    // The state read can still fail after the mapping check if the pad is unplugged in between. A
    // joystick without a mapping also ends here and is left to readPosition.
    if (!isJoystickId(joy) || glfwJoystickIsGamepad(joy) != GLFW_TRUE || glfwGetGamepadState(joy, &pad) != GLFW_TRUE) {
        return std::nullopt;
    }
    XInputState state;
    for (const GamepadButton& button : kGamepadButtons) {
        if (pad.buttons[button.glfw] == GLFW_PRESS) {
            state.buttons |= button.xinput;
        }
    }
    // GLFW's stick y grows downwards, XInput's upwards.
    state.thumbLX = stickValue(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X]);
    // Negated after the float is read, so a stick pushed fully up (-1) becomes 32767.
    state.thumbLY = stickValue(-pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
    state.thumbRX = stickValue(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X]);
    state.thumbRY = stickValue(-pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]);
    state.leftTrigger = triggerValue(pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
    state.rightTrigger = triggerValue(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
    return state;
}

int GlfwJoysticks::joystickCount()
{
    // The number of slots GLFW offers, not of connected devices; an empty slot shows up when
    // readPosition returns false.
    return GLFW_JOYSTICK_LAST + 1;
}

bool GlfwJoysticks::readPosition(int joy, JoystickPosition& position)
{
    // The caller sets position.flags beforehand; fields that were not asked for keep their values.
    if (!isJoystickId(joy) || glfwJoystickPresent(joy) != GLFW_TRUE) {
        return false;
    }
    int axisCount = 0;
    int buttonCount = 0;
    int hatCount = 0;
    const float* axes = glfwGetJoystickAxes(joy, &axisCount);
    const unsigned char* buttons = glfwGetJoystickButtons(joy, &buttonCount);
    const unsigned char* hats = glfwGetJoystickHats(joy, &hatCount);
    // A device without hats (or axes, or buttons) may give no array at all;
    // only a device unplugged between the reads fails.
    if (glfwJoystickPresent(joy) != GLFW_TRUE) {
        return false;
    }
    // A missing array is treated as empty, so the loops below do not touch a null pointer.
    if (axes == nullptr) {
        axisCount = 0;
    }
    if (buttons == nullptr) {
        buttonCount = 0;
    }
    if (hats == nullptr) {
        hatCount = 0;
    }
    // An axis the device lacks rests in the middle.
    for (int i = 0; i < int(position.axes.size()); ++i) {
        // Bit i of the flags asks for axis i.
        if ((position.flags & (1u << i)) != 0) {
            position.axes[i] = i < axisCount ? positionValue(axes[i]) : kCentredPosition;
        }
    }
    if ((position.flags & kReturnButtons) != 0) {
        position.buttons = 0;
        // The mask holds 32 buttons, and a shift by 32 or more would be undefined. The hat's
        // appended buttons sit at the end of the list, so cutting the count drops exactly those.
        const int count = std::min(ownButtonCount(buttonCount, hatCount), 32);
        for (int i = 0; i < count; ++i) {
            if (buttons[i] == GLFW_PRESS) {
                position.buttons |= 1u << i;
            }
        }
    }
    if ((position.flags & kReturnPov) != 0) {
        // Only the first hat is reported; without one the direction is centred.
        const unsigned char hat = hatCount > 0 ? hats[0] : GLFW_HAT_CENTERED;
        // A diagonal sets two bits at once, so up and right can both be true.
        position.pov = povFromDirections((hat & GLFW_HAT_UP) != 0, (hat & GLFW_HAT_DOWN) != 0,
                                         (hat & GLFW_HAT_LEFT) != 0, (hat & GLFW_HAT_RIGHT) != 0);
    }
    return true;
}

bool GlfwJoysticks::readCaps(int joy, JoystickCaps& caps)
{
    if (!isJoystickId(joy) || glfwJoystickPresent(joy) != GLFW_TRUE) {
        return false;
    }
    int axisCount = 0;
    int buttonCount = 0;
    int hatCount = 0;
    const char* guid = glfwGetJoystickGUID(joy);
    // Counts of arrays a device does not have stay 0.
    glfwGetJoystickAxes(joy, &axisCount);
    glfwGetJoystickButtons(joy, &buttonCount);
    glfwGetJoystickHats(joy, &hatCount);
    // Checked again after the reads: a device unplugged meanwhile would leave counts of 0 that
    // look like a real answer.
    if (guid == nullptr || glfwJoystickPresent(joy) != GLFW_TRUE) {
        return false;
    }
    const uint32_t deviceId = deviceIdFromGuid(guid);
    // The upper half is the vendor, the lower the product: 0x12345678 gives 0x1234 and 0x5678.
    caps.vendorId = uint16_t(deviceId >> 16);
    caps.productId = uint16_t(deviceId & 0xFFFFu);
    caps.buttonCount = uint32_t(ownButtonCount(buttonCount, hatCount));
    // Axes 3-6 are Z, R, U and V.
    constexpr JoystickCapability kAxisBits[] = {kHasZ, kHasR, kHasU, kHasV};
    caps.capabilities = 0;
    for (int i = 0; i < 4; ++i) {
        // X and Y need no bit. With 4 axes the test holds for i = 0 and 1, which sets Z and R but
        // not U and V.
        if (axisCount > 2 + i) {
            caps.capabilities |= kAxisBits[i];
        }
    }
    if (hatCount > 0) {
        caps.capabilities |= kHasPov;
    }
    return true;
}

uint64_t GlfwJoysticks::milliseconds()
{
    // Whole milliseconds, with the rest cut off; useful for differences, not as a time of day.
    return uint64_t(dravel::fw::time::steadyNowNs() / 1'000'000);
}

} // namespace glfwp
