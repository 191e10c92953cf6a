#pragma once
// The device questions the joystick layer asks, in the shapes of the two pad
// APIs it was written against: an XInput-style gamepad state and a
// multimedia-joystick position and capabilities record. GlfwJoysticks answers
// them from GLFW; InjectedJoysticks answers them from records a test or tool
// sets, so the layer runs without a display or a device.
#include <array>
#include <cstdint>
#include <optional>

namespace glfwp {

// XInput gamepad button bits.
enum XInputButton : uint16_t {
    kXInputDpadUp = 0x0001,
    kXInputDpadDown = 0x0002,
    kXInputDpadLeft = 0x0004,
    kXInputDpadRight = 0x0008,
    kXInputStart = 0x0010,
    kXInputBack = 0x0020,
    kXInputLeftThumb = 0x0040,
    kXInputRightThumb = 0x0080,
    kXInputLeftShoulder = 0x0100,
    kXInputRightShoulder = 0x0200,
    kXInputA = 0x1000,
    kXInputB = 0x2000,
    kXInputX = 0x4000,
    kXInputY = 0x8000,
};

// Sticks -32768..32767 with y up, triggers 0..255.
struct XInputState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// Position flags: which fields of the record were asked for and returned.
enum JoystickReturn : uint32_t {
    kReturnX = 0x01,
    kReturnY = 0x02,
    kReturnZ = 0x04,
    kReturnR = 0x08,
    kReturnU = 0x10,
    kReturnV = 0x20,
    kReturnPov = 0x40,
    kReturnButtons = 0x80,
    kReturnAll = 0xFF,
};

constexpr uint32_t kPovCentred = 0xFFFF;

// Axes X, Y, Z, R, U, V in 0..65535; bit n of `buttons` is button n + 1; POV
// in hundredths of a degree clockwise from up, kPovCentred when released.
struct JoystickPosition {
    uint32_t flags = 0;
    std::array<uint32_t, 6> axes{};
    uint32_t buttons = 0;
    uint32_t pov = 0;
};

// Capability bits: the axes beyond X and Y and the POV hat.
enum JoystickCapability : uint32_t {
    kHasZ = 0x01,
    kHasR = 0x02,
    kHasU = 0x04,
    kHasV = 0x08,
    kHasPov = 0x10,
};

struct JoystickCaps {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t buttonCount = 0;
    uint32_t capabilities = 0;
};

// Both device APIs number joysticks from 0; the multimedia one reports how
// many indices it serves.
class JoystickBackend {
public:
    virtual ~JoystickBackend() = default;

    // Nothing when joystick `joy` does not answer as a gamepad.
    virtual std::optional<XInputState> xinputState(int joy) = 0;
    virtual int joystickCount() = 0;
    // Fills the fields that `position.flags` asks for; false when the
    // joystick cannot be read.
    virtual bool readPosition(int joy, JoystickPosition& position) = 0;
    virtual bool readCaps(int joy, JoystickCaps& caps) = 0;
    // A monotonic clock in milliseconds.
    virtual uint64_t milliseconds() = 0;
};

} // namespace glfwp
