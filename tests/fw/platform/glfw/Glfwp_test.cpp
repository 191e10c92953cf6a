// The joystick layer over injected joysticks: the gamepad reading (hat,
// buttons, triggers, dead zones), the plain joystick reading (axis
// normalisation and count, hat directions), the two-second retry, the skip of
// the gamepad question for plain joysticks, and which indices are served.
#include "fw/platform/glfw/Glfwp.h"
#include "fw/platform/glfw/InjectedJoysticks.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace glfwp {
namespace {

// Counts the device questions, so a test can tell that a poll left the
// devices alone; the clock is not a device.
class CountingBackend final : public JoystickBackend {
public:
    InjectedJoysticks joysticks;
    int gamepadQuestions = 0;
    // The total over all four device calls, gamepad questions included. A test compares it before
    // and after a poll to prove that the poll asked nothing.
    int deviceQuestions = 0;

    std::optional<XInputState> xinputState(int joy) override
    {
        ++gamepadQuestions;
        ++deviceQuestions;
        return joysticks.xinputState(joy);
    }
    int joystickCount() override
    {
        ++deviceQuestions;
        return joysticks.joystickCount();
    }
    bool readPosition(int joy, JoystickPosition& position) override
    {
        ++deviceQuestions;
        return joysticks.readPosition(joy, position);
    }
    bool readCaps(int joy, JoystickCaps& caps) override
    {
        ++deviceQuestions;
        return joysticks.readCaps(joy, caps);
    }
    uint64_t milliseconds() override { return joysticks.milliseconds(); }
};

// The directions stand in the order of button entries 14 to 17, so hat() can fill the struct
// straight from the array.
struct Hat {
    bool up, right, down, left;
    bool operator==(const Hat&) const = default;
};

// Lets a failed comparison print the directions by name. GoogleTest finds the operator through
// argument-dependent lookup, so it has to stay in the namespace of Hat.
std::ostream& operator<<(std::ostream& out, const Hat& hat)
{
    return out << "up " << hat.up << " right " << hat.right << " down " << hat.down << " left " << hat.left;
}

// The joystick layer keeps its state and its backend outside any object, so the fixture resets
// both around each test; otherwise the pad, the mask or a retry pause of one test would carry over
// into the next.
struct Glfwp : ::testing::Test {
    CountingBackend backend;

    Glfwp()
    {
        resetState();
        setBackend(&backend);
    }
    ~Glfwp() override
    {
        // The backend member is destroyed after this body has run, so the pointer handed out in
        // the constructor has to be withdrawn here first.
        setBackend(nullptr);
        resetState();
    }

    // ASSERT_TRUE needs a function that returns void, and its failure leaves only this helper: the
    // calling test goes on.
    void setGamepad(int joy, const XInputState& state) { ASSERT_TRUE(backend.joysticks.setGamepad(joy, state)); }
    void setJoystick(int joy, const JoystickPosition& position, const JoystickCaps& caps)
    {
        ASSERT_TRUE(backend.joysticks.setJoystick(joy, position, caps));
    }

    // The arrays of pad `joy`; empty when it is not served.
    std::vector<unsigned char> buttons(int joy = 0)
    {
        int count = -1;
        const unsigned char* bytes = getJoystickButtons(joy, count);
        return bytes == nullptr ? std::vector<unsigned char>{} : std::vector<unsigned char>(bytes, bytes + count);
    }
    std::vector<float> axes(int joy = 0)
    {
        int count = -1;
        const float* values = getJoystickAxes(joy, count);
        return values == nullptr ? std::vector<float>{} : std::vector<float>(values, values + count);
    }
    Hat hat()
    {
        // Works on joystick 0 only. The at() calls throw on the empty array of a pad that is not
        // served, so a successful poll of joystick 0 must come first.
        const std::vector<unsigned char> all = buttons();
        return {all.at(14) == 1, all.at(15) == 1, all.at(16) == 1, all.at(17) == 1};
    }
    // Indices of the set entries.
    std::vector<int> pressed(int joy = 0)
    {
        std::vector<int> set;
        // An unserved pad gives an empty list, just like a pad with nothing pressed, so callers
        // assert the poll before they compare. Set hat entries are listed too, as 14 to 17.
        const std::vector<unsigned char> all = buttons(joy);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] != 0) {
                set.push_back(int(i));
            }
        }
        return set;
    }
};

TEST_F(Glfwp, GamepadRecordsAndProductId)
{
    // Index 1 instead of 0 makes the checks tell more: the mask has to be 1 << 1 = 2, and the pad
    // index cannot be a zero left from initialisation.
    setGamepad(1, XInputState{});
    ASSERT_EQ(pollJoystick(1), 1);
    EXPECT_EQ(padIndex(), 1);
    // A gamepad gets this one fixed id in place of a vendor and product pair; padTypeForDevice()
    // maps it to type 6.
    EXPECT_EQ(productId(), 0xA1234567u);
    EXPECT_EQ(xinputMask(), 0x2u);
    EXPECT_EQ(position().flags, 0x4Fu);
    EXPECT_EQ(caps().buttonCount, 16u);
    EXPECT_EQ(caps().capabilities, 0x13u);
    // The array has 28 entries although the capabilities report 16 buttons, so its length must not
    // be taken for the button count.
    EXPECT_EQ(buttons(1).size(), 28u);
    // X, Y, Z and R; centred sticks read 0 (32768 and 32767).
    EXPECT_EQ(axes(1), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(Glfwp, GamepadDpadGivesPovAndHatEntries)
{
    constexpr uint16_t kUp = kXInputDpadUp, kDown = kXInputDpadDown, kLeft = kXInputDpadLeft, kRight = kXInputDpadRight;
    // The POV is an angle in hundredths of a degree, clockwise from up, with 0xFFFF for centred:
    // up and left together give 315 degrees, so 31500. The hat entries must name the same
    // directions.
    const struct {
        uint16_t dpad;
        uint32_t pov;
        Hat hat;
    } cases[] = {
        {0, 0xFFFF, {false, false, false, false}},
        {kUp, 0, {true, false, false, false}},
        {kUp | kLeft, 31500, {true, false, false, true}},
        {kUp | kRight, 4500, {true, true, false, false}},
        {kDown, 18000, {false, false, true, false}},
        {kDown | kLeft, 22500, {false, false, true, true}},
        {kDown | kRight, 13500, {false, true, true, false}},
        {kLeft, 27000, {false, false, false, true}},
        {kRight, 9000, {false, true, false, false}},
        // Up wins over down, left over right.
        {kUp | kDown, 0, {true, false, false, false}},
        {kLeft | kRight, 27000, {false, false, false, true}},
        {kUp | kDown | kLeft | kRight, 31500, {true, false, false, true}},
        {kDown | kLeft | kRight, 22500, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        XInputState state;
        state.buttons = c.dpad;
        setGamepad(0, state);
        ASSERT_EQ(pollJoystick(0), 1);
        EXPECT_EQ(position().pov, c.pov) << "d-pad " << c.dpad;
        EXPECT_EQ(hat(), c.hat) << "d-pad " << c.dpad;
    }
}

TEST_F(Glfwp, GamepadButtonsAndTriggers)
{
    // X, A, B and Y land on entries 0 to 3 in that order, and the triggers fill 6 and 7 between
    // the shoulders and Back. The last row presses all ten buttons and both triggers but no d-pad
    // direction, which gives 0 to 11 without a hat entry.
    const struct {
        uint16_t buttons;
        uint8_t leftTrigger, rightTrigger;
        std::vector<int> pressed;
    } cases[] = {
        {kXInputX, 0, 0, {0}},
        {kXInputA, 0, 0, {1}},
        {kXInputB, 0, 0, {2}},
        {kXInputY, 0, 0, {3}},
        {kXInputLeftShoulder | kXInputRightShoulder, 0, 0, {4, 5}},
        {kXInputBack | kXInputStart, 0, 0, {8, 9}},
        {kXInputLeftThumb | kXInputRightThumb, 0, 0, {10, 11}},
        // Triggers count above 30.
        {0, 30, 30, {}},
        {0, 31, 0, {6}},
        {0, 0, 255, {7}},
        {0xF3F0, 255, 255, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        XInputState state;
        state.buttons = c.buttons;
        state.leftTrigger = c.leftTrigger;
        state.rightTrigger = c.rightTrigger;
        setGamepad(0, state);
        ASSERT_EQ(pollJoystick(0), 1);
        // The casts make the trigger values print as numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(pressed(), c.pressed) << "buttons " << c.buttons << " triggers " << int(c.leftTrigger) << ","
                                        << int(c.rightTrigger);
    }
}

TEST_F(Glfwp, SticksHaveRoundDeadZones)
{
    // The zone is a radius on the stick's distance from the centre, 7849 on the left and 8689 on
    // the right, and a stick exactly on it counts as outside. For 5550 on both axes the squares
    // add up to 61,605,000, below 7849 squared = 61,606,801; for 5551 they add up to 61,627,202.
    // Outside the zone the raw value is used without rescaling: X becomes 32768 + 5551 = 38319,
    // and Y is flipped to 32767 - 5551 = 27216.
    const struct {
        int16_t lx, ly, rx, ry;
        std::array<uint32_t, 4> xyzr;
    } cases[] = {
        {5000, 5000, 0, 0, {32768, 32767, 32768, 32767}},
        {7849, 0, 0, 0, {40617, 32767, 32768, 32767}},
        {7848, 0, 0, 0, {32768, 32767, 32768, 32767}},
        {0, -7849, 0, 0, {32768, 40616, 32768, 32767}},
        // Both components count: 5550 on each axis is inside, 5551 outside.
        {5550, 5550, 0, 0, {32768, 32767, 32768, 32767}},
        {5551, 5551, 0, 0, {38319, 27216, 32768, 32767}},
        // Full corners: the squares' sum does not fit 32 bits.
        {-32768, -32768, -32768, -32768, {0, 65535, 0, 65535}},
        {32767, 32767, 32767, 32767, {65535, 0, 65535, 0}},
        // The right stick's zone is wider.
        {0, 0, 7849, 0, {32768, 32767, 32768, 32767}},
        {0, 0, 8688, 0, {32768, 32767, 32768, 32767}},
        {0, 0, 8689, 0, {32768, 32767, 41457, 32767}},
        {0, 0, 0, 8689, {32768, 32767, 32768, 24078}},
    };
    for (const auto& c : cases) {
        XInputState state;
        state.thumbLX = c.lx;
        state.thumbLY = c.ly;
        state.thumbRX = c.rx;
        state.thumbRY = c.ry;
        setGamepad(0, state);
        ASSERT_EQ(pollJoystick(0), 1);
        // The left stick supplies the first two axes and the right stick the next two.
        const std::array<uint32_t, 4> xyzr{position().axes[0], position().axes[1], position().axes[2],
                                           position().axes[3]};
        EXPECT_EQ(xyzr, c.xyzr) << "left " << c.lx << "," << c.ly << " right " << c.rx << "," << c.ry;
    }
}

TEST_F(Glfwp, JoystickRecordsAndProductId)
{
    JoystickPosition position;
    position.buttons = 0xFFFFF005u; // buttons 1, 3 and 13-32
    position.pov = 0xFFFF;
    // With 13 buttons reported, button 13 exists and is held down, yet it must still stay out of
    // the array.
    setJoystick(3, position, JoystickCaps{0x054C, 0x05C4, 13, kHasPov});
    ASSERT_EQ(pollJoystick(3), 1);
    EXPECT_EQ(padIndex(), 3);
    // The vendor id fills the upper 16 bits and the product id the lower 16.
    EXPECT_EQ(productId(), 0x054C05C4u);
    EXPECT_EQ(xinputMask(), 0u);
    // The qualified name is needed because the local variable hides the function of the same name.
    EXPECT_EQ(glfwp::position().flags, 0xFFu);
    EXPECT_EQ(caps().buttonCount, 13u);
    // Only buttons 1-12 reach the array.
    EXPECT_EQ(pressed(3), (std::vector<int>{0, 2}));
}

TEST_F(Glfwp, JoystickAxesNormalise)
{
    JoystickPosition position;
    // Both middle values read 0 and the two ends read exactly -1 and 1. One step inside an end
    // gives 32766 / 32768 = 0.99993896484375, which a float holds exactly, so the vectors can be
    // compared without a tolerance.
    position.axes = {0, 32767, 32768, 65535, 1, 65534};
    setJoystick(0, position, JoystickCaps{0, 0, 4, kHasZ | kHasR | kHasU | kHasV});
    ASSERT_EQ(pollJoystick(0), 1);
    EXPECT_EQ(axes(), (std::vector<float>{-1.0f, 0.0f, 0.0f, 1.0f, -0.99993896484375f, 0.99993896484375f}));
}

TEST_F(Glfwp, AxesCountOnlyWhatThePadHas)
{
    JoystickPosition position;
    // Each axis sits at its maximum, so an axis that is read gives 1 and cannot be confused with
    // the 0 of a missing one. X and Y count without any flag; each of the Z, R, U and V flags adds
    // one to the length.
    position.axes = {65535, 65535, 65535, 65535, 65535, 65535};
    const struct {
        uint32_t capabilities;
        std::vector<float> axes;
    } cases[] = {
        {0, {1.0f, 1.0f}},
        {kHasPov, {1.0f, 1.0f}},
        {kHasZ | kHasR, {1.0f, 1.0f, 1.0f, 1.0f}},
        {kHasZ | kHasR | kHasU | kHasV, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
        // The count is of available axes; a missing Z reads 0 in its place.
        {kHasR, {1.0f, 1.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        setJoystick(0, position, JoystickCaps{0, 0, 4, c.capabilities});
        ASSERT_EQ(pollJoystick(0), 1);
        EXPECT_EQ(axes(), c.axes) << "caps " << c.capabilities;
    }
}

TEST_F(Glfwp, JoystickPovGivesHatEntries)
{
    // Only the four exact angles give a single direction; anything between them gives both
    // neighbours, with no tolerance. So 1 is already up and right, 8999 still is, and 9001 is
    // right and down. Past 27000 the sector wraps round to left and up.
    const struct {
        uint32_t pov;
        Hat hat;
    } cases[] = {
        {0, {true, false, false, false}},     {1, {true, true, false, false}},
        {4500, {true, true, false, false}},   {8999, {true, true, false, false}},
        {9000, {false, true, false, false}},  {9001, {false, true, true, false}},
        {17999, {false, true, true, false}},  {18000, {false, false, true, false}},
        {18001, {false, false, true, true}},  {26999, {false, false, true, true}},
        {27000, {false, false, false, true}}, {27001, {true, false, false, true}},
        {31500, {true, false, false, true}},  {0xFFFF, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        JoystickPosition position;
        position.pov = c.pov;
        setJoystick(0, position, JoystickCaps{0, 0, 4, kHasPov});
        ASSERT_EQ(pollJoystick(0), 1);
        EXPECT_EQ(hat(), c.hat) << "pov " << c.pov;
    }
    // Without a hat in the capabilities the POV is not read.
    JoystickPosition position;
    // If it were read, this angle would set the right entry, so an all-clear hat proves that it
    // was ignored.
    position.pov = 9000;
    setJoystick(0, position, JoystickCaps{0, 0, 4, 0});
    ASSERT_EQ(pollJoystick(0), 1);
    EXPECT_EQ(hat(), (Hat{false, false, false, false}));
}

TEST_F(Glfwp, FailedJoystickRestsForTwoSeconds)
{
    backend.joysticks.setMilliseconds(10'000);
    setGamepad(2, XInputState{});
    ASSERT_EQ(pollJoystick(2), 1);
    backend.joysticks.remove(2);
    // The failed poll also drops the current pad, setting the index to -1 and the id to all ones,
    // and it starts the pause at 10,000 ms.
    EXPECT_EQ(pollJoystick(2), 0);
    EXPECT_EQ(padIndex(), -1);
    EXPECT_EQ(productId(), 0xFFFFFFFFu);

    // The device is back at once, so only the pause can explain the refusal at 11,999 ms. The
    // pause ends at exactly 10,000 + 2,000 = 12,000 ms.
    setGamepad(2, XInputState{});
    const int questions = backend.deviceQuestions;
    backend.joysticks.setMilliseconds(11'999);
    EXPECT_EQ(pollJoystick(2), 0);
    // The refusal has to come before any device call; reading the clock is not counted.
    EXPECT_EQ(backend.deviceQuestions, questions);
    EXPECT_EQ(buttons(2).size(), 0u);

    backend.joysticks.setMilliseconds(12'000);
    EXPECT_EQ(pollJoystick(2), 1);
    EXPECT_EQ(padIndex(), 2);
}

TEST_F(Glfwp, PlainJoystickIsNotAskedAsGamepadWhileNoGamepadIsPresent)
{
    setJoystick(1, JoystickPosition{}, JoystickCaps{});
    ASSERT_EQ(pollJoystick(1), 1);
    // The first poll asks the gamepad question, gets no for an answer and falls back to the plain
    // reading. The second goes straight to the plain reading, so the count stays at 1.
    EXPECT_EQ(backend.gamepadQuestions, 1);
    ASSERT_EQ(pollJoystick(1), 1);
    EXPECT_EQ(backend.gamepadQuestions, 1);

    // With a gamepad marked, every joystick is asked again.
    setGamepad(0, XInputState{});
    ASSERT_EQ(pollJoystick(0), 1);
    const int asked = backend.gamepadQuestions;
    ASSERT_EQ(pollJoystick(1), 1);
    // Joystick 1 is still a plain one, but its earlier answer no longer spares it the question
    // once joystick 0 has been found to be a gamepad.
    EXPECT_EQ(backend.gamepadQuestions, asked + 1);
}

TEST_F(Glfwp, OnlyTheCurrentPadIsServed)
{
    EXPECT_TRUE(buttons(0).empty());
    setGamepad(0, XInputState{});
    setJoystick(1, JoystickPosition{}, JoystickCaps{0x046D, 0xC21D, 12, 0});
    ASSERT_EQ(pollJoystick(0), 1);
    // One set of records is shared by all indices, so this poll replaces what joystick 0 had left
    // there.
    ASSERT_EQ(pollJoystick(1), 1);
    EXPECT_EQ(padIndex(), 1);
    EXPECT_EQ(productId(), 0x046DC21Du);
    // Starting from -1 shows that a refused call writes 0 itself and does not leave the caller's
    // count alone.
    int count = -1;
    EXPECT_EQ(getJoystickButtons(0, count), nullptr);
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_EQ(getJoystickAxes(0, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buttons(1).size(), 28u);
    // The previous pad answers again when polled again.
    EXPECT_EQ(pollJoystick(0), 1);
    EXPECT_EQ(padIndex(), 0);
    EXPECT_TRUE(buttons(1).empty());
}

TEST_F(Glfwp, IndicesAboveThreeAreNeverServed)
{
    for (int joy = 4; joy < InjectedJoysticks::kJoystickCount; ++joy) {
        // Gamepads really are present at these indices, so the zeros below come from the layer's
        // own limit and not from empty slots.
        setGamepad(joy, XInputState{});
    }
    for (int joy : {-1, 4, 5, 14, 15}) {
        EXPECT_EQ(pollJoystick(joy), 0) << joy;
        EXPECT_TRUE(buttons(joy).empty()) << joy;
        EXPECT_TRUE(axes(joy).empty()) << joy;
    }
    // The index is rejected before the backend is asked. Plugging in above went directly to the
    // injected joysticks, past the counters.
    EXPECT_EQ(backend.deviceQuestions, 0);
    EXPECT_EQ(padIndex(), -1);
}

TEST(GlfwpGuid, DeviceIdFromGuid)
{
    // Bus 0003, vendor 045e, product 028e, little-endian in the GUID.
    EXPECT_EQ(deviceIdFromGuid("030000005e0400008e02000014010000"), 0x045E028Eu);
    // One character short: 31 hexadecimal digits where a GUID has 32.
    EXPECT_EQ(deviceIdFromGuid("030000005e0400008e0200001401000"), 0u);
    // The bad digits stand at the very end, outside the vendor and product fields, so the whole
    // string has to be valid and not just the part that is used.
    EXPECT_EQ(deviceIdFromGuid("030000005e0400008e020000140100zz"), 0u);
}

} // namespace
} // namespace glfwp
