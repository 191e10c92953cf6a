#include "fw/platform/glfw/Glfwp.h"

#include <array>

#include "dravel/fw/util/Assert.h"
#include "fw/platform/glfw/GlfwJoysticks.h"

namespace glfwp {
namespace {

// Joysticks 0-3 are served, as many as the gamepad API numbers.
constexpr int kServedCount = 4;
// A joystick that failed to read is left alone this long, so absent devices
// are not queried on every poll.
constexpr uint64_t kRetryDelayMs = 2000;
// Round stick dead zones; a trigger counts as a button above its threshold.
constexpr int64_t kLeftStickDeadZone = 7849;
constexpr int64_t kRightStickDeadZone = 8689;
constexpr uint8_t kTriggerThreshold = 30;

// A gamepad fills the records as a pad with X, Y, Z, R, a hat and 16 buttons.
constexpr uint32_t kGamepadFlags = kReturnX | kReturnY | kReturnZ | kReturnR | kReturnPov;
constexpr uint32_t kGamepadCapabilities = kHasZ | kHasR | kHasPov;
constexpr uint32_t kGamepadButtonCount = 16;

struct GamepadButtonBit {
    uint16_t xinput;
    uint32_t bit;
};
// The triggers take bits 0x40 and 0x80 between the shoulders and back.
constexpr GamepadButtonBit kGamepadButtonBits[] = {
    {kXInputX, 0x001},
    {kXInputA, 0x002},
    {kXInputB, 0x004},
    {kXInputY, 0x008},
    {kXInputLeftShoulder, 0x010},
    {kXInputRightShoulder, 0x020},
    {kXInputBack, 0x100},
    {kXInputStart, 0x200},
    {kXInputLeftThumb, 0x400},
    {kXInputRightThumb, 0x800},
};
constexpr uint32_t kLeftTriggerBit = 0x040;
constexpr uint32_t kRightTriggerBit = 0x080;

// Button array entries: position buttons 1-12, then the hat's directions.
constexpr int kPositionButtonEntries = 12;
constexpr int kHatUpEntry = 14;
constexpr int kHatRightEntry = 15;
constexpr int kHatDownEntry = 16;
constexpr int kHatLeftEntry = 17;

struct State {
    int padIndex = -1;
    uint32_t productId = kNoProductId;
    JoystickPosition position;
    JoystickCaps caps;
    uint32_t xinputMask = 0;
    uint32_t validMask = 0;
    // Milliseconds of the backend's clock; 64 bits, so a long uptime cannot
    // wrap a pending retry into a wait of weeks.
    std::array<uint64_t, kServedCount> retryAt{};
    std::array<unsigned char, kButtonCount> buttons{};
    std::array<float, kAxisCount> axes{};
};

State g;
GlfwJoysticks g_glfwJoysticks;
JoystickBackend* g_backend = &g_glfwJoysticks;

bool isCurrent(int joy)
{
    return joy >= 0 && joy < kServedCount && joy == g.padIndex && (g.validMask & (1u << joy)) != 0;
}

struct Stick {
    int32_t x;
    int32_t y;
};

// Inside the round dead zone a stick reads as centred. The squares are summed
// in 64 bits: a full corner gives 2^31.
Stick outsideDeadZone(int16_t x, int16_t y, int64_t radius)
{
    const int64_t squared = int64_t(x) * x + int64_t(y) * y;
    if (squared < radius * radius) {
        return {0, 0};
    }
    return {x, y};
}

void takeGamepad(int joy, const XInputState& state)
{
    const uint32_t bit = 1u << joy;
    g.validMask |= bit;
    g.xinputMask |= bit;
    g.productId = kGamepadProductId;
    g.padIndex = joy;

    g.position = JoystickPosition{};
    g.position.flags = kGamepadFlags;
    g.caps = JoystickCaps{};
    g.caps.buttonCount = kGamepadButtonCount;
    g.caps.capabilities = kGamepadCapabilities;

    const uint16_t held = state.buttons;
    g.position.pov = povFromDirections((held & kXInputDpadUp) != 0, (held & kXInputDpadDown) != 0,
                                       (held & kXInputDpadLeft) != 0, (held & kXInputDpadRight) != 0);
    for (const GamepadButtonBit& button : kGamepadButtonBits) {
        if ((held & button.xinput) != 0) {
            g.position.buttons |= button.bit;
        }
    }
    if (state.leftTrigger > kTriggerThreshold) {
        g.position.buttons |= kLeftTriggerBit;
    }
    if (state.rightTrigger > kTriggerThreshold) {
        g.position.buttons |= kRightTriggerBit;
    }

    // Positions run 0..65535 with y growing downwards, the sticks' y up.
    const Stick left = outsideDeadZone(state.thumbLX, state.thumbLY, kLeftStickDeadZone);
    const Stick right = outsideDeadZone(state.thumbRX, state.thumbRY, kRightStickDeadZone);
    g.position.axes[0] = uint32_t(left.x + 32768);
    g.position.axes[1] = uint32_t(32767 - left.y);
    g.position.axes[2] = uint32_t(right.x + 32768);
    g.position.axes[3] = uint32_t(32767 - right.y);
    g.retryAt[joy] = 0;
}

// Both records must read for the joystick to count; a half-read pad keeps the
// previous records.
bool takeJoystick(int joy)
{
    JoystickPosition position;
    position.flags = kReturnAll;
    JoystickCaps caps;
    if (!g_backend->readPosition(joy, position) || !g_backend->readCaps(joy, caps)) {
        return false;
    }
    g.position = position;
    g.caps = caps;
    g.validMask |= 1u << joy;
    g.padIndex = joy;
    g.productId = (uint32_t(caps.vendorId) << 16) | caps.productId;
    g.retryAt[joy] = 0;
    return true;
}

// 0 maps to -1, 32767 and 32768 to 0, 65535 to +1.
float normaliseAxis(uint32_t value)
{
    const int64_t even = int64_t((uint64_t(value) + 1) & ~uint64_t(1));
    return float(even - 32768) / 32768.0f;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The little-endian 16-bit word at byte `index` of the GUID text.
uint32_t guidWord(std::string_view guid, size_t index)
{
    const size_t at = index * 2;
    const int lowHigh = hexValue(guid[at]);
    const int lowLow = hexValue(guid[at + 1]);
    const int highHigh = hexValue(guid[at + 2]);
    const int highLow = hexValue(guid[at + 3]);
    return static_cast<uint32_t>((highHigh << 12) | (highLow << 8) | (lowHigh << 4) | lowLow);
}

} // namespace

int pollJoystick(int joy)
{
    if (joy >= 0 && joy < kServedCount) {
        const uint32_t bit = 1u << joy;
        // A joystick known to answer only as a plain joystick is not asked as
        // a gamepad again while no gamepad is present.
        const bool plainOnly = g.xinputMask == 0 && (g.validMask & bit) != 0;
        g.validMask &= ~bit;
        g.xinputMask &= ~bit;

        const uint64_t now = g_backend->milliseconds();
        if (now < g.retryAt[joy]) {
            // A failed read gave up the current pad before the wait began.
            DRAVEL_ASSERT_MSG(g.padIndex != joy, "g.padindex != joy");
            return 0;
        }
        if (!plainOnly) {
            if (const std::optional<XInputState> state = g_backend->xinputState(joy)) {
                takeGamepad(joy, *state);
                return 1;
            }
        }
        if (joy < g_backend->joystickCount()) {
            if (takeJoystick(joy)) {
                return 1;
            }
            g.retryAt[joy] = now + kRetryDelayMs;
        }
    }
    if (joy == g.padIndex) {
        g.padIndex = -1;
        g.productId = kNoProductId;
    }
    return 0;
}

const unsigned char* getJoystickButtons(int joy, int& count)
{
    count = 0;
    if (!isCurrent(joy)) {
        return nullptr;
    }
    g.buttons.fill(0);
    const uint32_t pov = g.position.pov;
    if ((g.caps.capabilities & kHasPov) != 0 && (g.position.flags & kReturnPov) != 0 && pov != kPovCentred) {
        // Diagonals set two directions.
        g.buttons[kHatUpEntry] = pov < 9000 || pov > 27000;
        g.buttons[kHatRightEntry] = pov >= 1 && pov <= 17999;
        g.buttons[kHatDownEntry] = pov >= 9001 && pov <= 26999;
        g.buttons[kHatLeftEntry] = pov > 18000;
    }
    for (int i = 0; i < kPositionButtonEntries; ++i) {
        g.buttons[i] = (g.position.buttons >> i) & 1u;
    }
    count = kButtonCount;
    return g.buttons.data();
}

const float* getJoystickAxes(int joy, int& count)
{
    count = 0;
    if (!isCurrent(joy)) {
        return nullptr;
    }
    // X and Y count when returned; Z, R, U and V (flags 0x04-0x20, caps bits
    // 0x1-0x8) only when the pad has them as well.
    const uint32_t available = g.position.flags & ((g.caps.capabilities & 15u) * 4u + 3u);
    int availableCount = 0;
    for (int i = 0; i < kAxisCount; ++i) {
        if ((available & (1u << i)) != 0) {
            g.axes[i] = normaliseAxis(g.position.axes[i]);
            ++availableCount;
        } else {
            g.axes[i] = 0.0f;
        }
    }
    count = availableCount;
    return g.axes.data();
}

int padIndex()
{
    return g.padIndex;
}

uint32_t productId()
{
    return g.productId;
}

uint32_t xinputMask()
{
    return g.xinputMask;
}

const JoystickPosition& position()
{
    return g.position;
}

const JoystickCaps& caps()
{
    return g.caps;
}

void resetState()
{
    g = State{};
}

void setBackend(JoystickBackend* backend)
{
    g_backend = backend != nullptr ? backend : &g_glfwJoysticks;
}

uint32_t povFromDirections(bool up, bool down, bool left, bool right)
{
    if (up) {
        return left ? 31500 : right ? 4500 : 0;
    }
    if (down) {
        return left ? 22500 : right ? 13500 : 18000;
    }
    if (left) {
        return 27000;
    }
    if (right) {
        return 9000;
    }
    return kPovCentred;
}

uint32_t deviceIdFromGuid(std::string_view guid)
{
    if (guid.size() != 32) {
        return 0;
    }
    for (char c : guid) {
        if (hexValue(c) < 0) {
            return 0;
        }
    }
    return (guidWord(guid, 4) << 16) | guidWord(guid, 8);
}

} // namespace glfwp
