// The mouse device: outputs of one frame, the wheel bits, the repeat of held
// buttons across frames and the reset.
#include "dravel/fw/input/MouseDevice.h"

#include <gtest/gtest.h>

#include <vector>

#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using dravel::test::kFrame;

using M = MouseDevice;

// Runs engine frames (update, then the end of the frame) and notes the
// frames in which each button's repeat fired.
struct MouseFrames {
    MouseDevice mouse;
    int frame = 0;
    std::vector<int> left;
    std::vector<int> right;

    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            ++frame;
            mouse.update(kFrame);
            if ((mouse.outRepeat() & M::kLeft) != 0) {
                left.push_back(frame);
            }
            if ((mouse.outRepeat() & M::kRight) != 0) {
                right.push_back(frame);
            }
            mouse.endFrame();
        }
    }
};

TEST(MouseDevice, HeldButtonRepeatsOnTheKeyboardTimingNotEveryFrame)
{
    MouseFrames f;
    f.mouse.onButton(M::kLeft, true);
    f.mouse.update(kFrame);
    f.frame = 1;
    EXPECT_EQ(f.mouse.outHeld(), M::kLeft);
    EXPECT_EQ(f.mouse.outPressed(), M::kLeft);
    EXPECT_EQ(f.mouse.outRepeat(), M::kLeft);
    f.left.push_back(1);
    f.mouse.endFrame();

    f.run(39);
    EXPECT_EQ(f.mouse.outHeld(), M::kLeft) << "held stays across frames";
    EXPECT_EQ(f.mouse.outPressed(), 0);
    ASSERT_EQ(f.left.size(), 3u);
    EXPECT_EQ(f.left[1], 31);
    EXPECT_GE(f.left[2], 37);
    EXPECT_LE(f.left[2], 38);

    f.mouse.onButton(M::kLeft, false);
    f.run(1);
    EXPECT_EQ(f.mouse.outHeld(), 0);
    EXPECT_EQ(f.mouse.outReleased(), M::kLeft);
    EXPECT_EQ(f.mouse.outRepeat(), 0);
}

TEST(MouseDevice, EachButtonKeepsItsOwnTimer)
{
    MouseFrames f;
    // Left and right pressed in the same frame are both new presses.
    f.mouse.onButton(M::kLeft, true);
    f.mouse.onButton(M::kRight, true);
    f.run(10);
    f.mouse.onButton(M::kRight, false);
    f.mouse.onButton(M::kRight, true);
    f.run(31);
    ASSERT_GE(f.left.size(), 2u);
    EXPECT_EQ(f.left[0], 1);
    EXPECT_EQ(f.left[1], 31);
    // The release and press of frame 11 restarts only the right button.
    EXPECT_EQ(f.right, (std::vector<int>{1, 11, 41}));
}

TEST(MouseDevice, ClickInsideOneFrame)
{
    MouseFrames f;
    f.mouse.onButton(M::kMiddle, true);
    f.mouse.onButton(M::kMiddle, false);
    f.mouse.update(kFrame);
    EXPECT_EQ(f.mouse.outHeld(), 0);
    EXPECT_EQ(f.mouse.outPressed(), M::kMiddle);
    EXPECT_EQ(f.mouse.outReleased(), M::kMiddle);
    EXPECT_EQ(f.mouse.outRepeat(), 0);
    f.mouse.endFrame();
    f.mouse.update(kFrame);
    EXPECT_EQ(f.mouse.outPressed() | f.mouse.outReleased(), 0);
}

TEST(MouseDevice, WheelBits)
{
    const struct {
        int wheel;
        uint8_t bits;
    } cases[] = {{1, M::kWheelUp}, {120, M::kWheelUp}, {-1, M::kWheelDown}, {0, 0}};
    for (const auto& c : cases) {
        MouseDevice mouse;
        mouse.setWheel(c.wheel);
        mouse.update(kFrame);
        EXPECT_EQ(mouse.outHeld(), c.bits) << c.wheel;
        EXPECT_EQ(mouse.outPressed(), c.bits) << c.wheel;
        EXPECT_EQ(mouse.outRepeat(), 0) << c.wheel;
        EXPECT_EQ(mouse.wheelCopy(), c.wheel);
        // The wheel belongs to one frame.
        mouse.endFrame();
        EXPECT_EQ(mouse.wheel(), 0);
        mouse.update(kFrame);
        EXPECT_EQ(mouse.outHeld(), 0) << c.wheel;
    }
}

TEST(MouseDevice, ClearForgetsButtonsWheelPositionAndTimers)
{
    MouseFrames f;
    f.mouse.setPosition(300, 200);
    f.mouse.onButton(M::kLeft, true);
    f.mouse.setWheel(-2);
    f.run(20);
    f.mouse.onButton(M::kRight, true);
    f.mouse.clear();
    EXPECT_EQ(f.mouse.x(), 0);
    EXPECT_EQ(f.mouse.y(), 0);
    EXPECT_EQ(f.mouse.held(), 0);
    EXPECT_EQ(f.mouse.outHeld() | f.mouse.outPressed() | f.mouse.outReleased() | f.mouse.outRepeat(), 0);
    EXPECT_EQ(f.mouse.wheelCopy(), 0);
    f.run(15);
    EXPECT_EQ(f.mouse.outHeld() | f.mouse.outPressed() | f.mouse.outRepeat(), 0);

    // A new press starts with the full delay.
    f.left.clear();
    f.mouse.onButton(M::kLeft, true);
    f.run(31);
    EXPECT_EQ(f.left, (std::vector<int>{36, 66}));
}

} // namespace
} // namespace dravel::fw::input
