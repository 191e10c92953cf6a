// The engine input object: its life cycle, the per-frame update and end of
// frame, and the input reset.
#include "dravel/fw/input/Input.h"

#include <gtest/gtest.h>

#include <array>

#include "FrameStep.h"

namespace dravel::fw::input {
namespace {

using dravel::test::kFrame;
// Key codes as the keyboard device counts them, not characters. The second one must count as a
// shift key, since a test reads it back through modifiers().
constexpr uint8_t kKeyA = 32;
constexpr uint8_t kKeyShift = 4;

// Works on the shared instance. It is destroyed after each test, so no held key or timer reaches
// the next one, and the instance test can rely on starting with none.
struct InputTest : ::testing::Test {
    InputTest()
    {
        input = Input::createInstance();
        input->initialize();
    }
    ~InputTest() override { Input::destroyInstance(); }

    Input* input = nullptr;
};

TEST(InputInstance, CreatedOnceActiveAfterInitialize)
{
    // Holds only if whatever ran before has destroyed its instance.
    ASSERT_EQ(Input::getInstance(), nullptr);
    Input* first = Input::createInstance();
    // A second create call returns the existing object instead of replacing it, so earlier
    // pointers stay valid.
    EXPECT_EQ(Input::createInstance(), first);
    EXPECT_EQ(Input::getInstance(), first);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(first->initialize());
    EXPECT_TRUE(first->isActive());
    Input::destroyInstance();
    EXPECT_EQ(Input::getInstance(), nullptr);
}

TEST(InputInstance, DevicesTakeInputOnlyOnceInitialized)
{
    // A local object, independent of the shared instance.
    Input input;
    input.keyboard().queueKey(kKeyA, true);
    // A mouse button changes the held state at once, while a key event waits in the queue for an
    // update. The two devices are therefore checked differently below.
    input.mouse().onButton(MouseDevice::kLeft, true);
    EXPECT_FALSE(input.hasActionTable());
    EXPECT_FALSE(input.update(kFrame));
    EXPECT_EQ(input.keyboard().state(kKeyA), 0) << "the event stays queued";
    // Before initialisation these two calls do nothing: the left button stays held, and the queued
    // key survives to be seen by the first real update.
    input.clearState();
    input.endFrame();
    EXPECT_EQ(input.mouse().held(), MouseDevice::kLeft);

    input.initialize();
    // The input's own action table is built by initialize().
    EXPECT_EQ(input.ownActionTable().size(), static_cast<std::size_t>(Input::kOwnActionCount));
    EXPECT_TRUE(input.update(kFrame));
    // The key queued before initialisation arrives now.
    EXPECT_NE(input.keyboard().state(kKeyA) & KeyboardDevice::kHeld, 0);
}

// The result of update tells whether there was any input in this frame. The frame must be closed
// with endFrame, which drops the press bit and the wheel but leaves held buttons alone.
TEST_F(InputTest, UpdateReportsInputAndEndFrameClearsTheOneFrameBits)
{
    EXPECT_FALSE(input->update(kFrame)) << "nothing happened";
    input->endFrame();

    input->keyboard().queueKey(kKeyA, true);
    input->mouse().onButton(MouseDevice::kRight, true);
    input->mouse().setWheel(1);
    EXPECT_TRUE(input->update(kFrame));
    input->endFrame();
    EXPECT_EQ(input->keyboard().state(kKeyA) & KeyboardDevice::kPressed, 0);
    EXPECT_EQ(input->mouse().wheel(), 0);
    EXPECT_EQ(input->mouse().held(), MouseDevice::kRight);

    // Held buttons keep counting as mouse input.
    input->mouse().onButton(MouseDevice::kRight, false);
    input->keyboard().queueKey(kKeyA, false);
    // The frame of the release still counts as input; the one after it does not.
    EXPECT_TRUE(input->update(kFrame));
    input->endFrame();
    EXPECT_FALSE(input->update(kFrame));
    input->endFrame();

    input->mouse().setPosition(5, 6);
    EXPECT_TRUE(input->update(kFrame)) << "a cursor move";
    input->endFrame();
    // Only the change of position counts. Once the frame has ended, a cursor resting at 5,6 is no
    // input.
    EXPECT_FALSE(input->update(kFrame));
}

// Fills keyboard, mouse and pad with live state, clears it, and checks that nothing comes back
// while no new events arrive.
TEST_F(InputTest, ClearStateWhileHeld)
{
    input->keyboard().queueKey(kKeyShift, true);
    input->keyboard().queueKey(kKeyA, true);
    input->mouse().onButton(MouseDevice::kLeft, true);
    input->mouse().setPosition(40, 50);
    input->pad().setPadType(0);
    const std::array<uint8_t, GamePad::kButtonCount> buttons = {1, 1};
    const std::array<float, GamePad::kStickCount> axes = {0.5f};
    // The pad is fed directly, without updatePad, so no slot or host is needed.
    input->pad().update(kFrame, GamePad::kButtonCount, buttons.data(), GamePad::kStickCount, axes.data(), nullptr);
    input->update(kFrame);
    input->endFrame();
    // Without these two checks, the zeros expected after the reset could pass simply because
    // nothing had been set.
    ASSERT_EQ(input->modifiers(), kModifierShift);
    ASSERT_NE(input->resolvedPadState(), 0u);

    input->clearState();
    EXPECT_EQ(input->keyboard().state(kKeyA), 0);
    EXPECT_EQ(input->mouse().held(), 0);
    EXPECT_EQ(input->mouse().x(), 0);
    EXPECT_EQ(input->pad().onMask(), 0u);
    EXPECT_EQ(input->pad().axis(0), 0.0f);
    EXPECT_EQ(input->modifiers(), 0);
    EXPECT_EQ(input->resolvedPadState(), 0u);

    // Forty frames go past the first repeat delay, which ends 30 frames after a press, so a timer
    // that survived the reset would show up.
    for (int i = 0; i < 40; ++i) {
        input->update(kFrame);
        EXPECT_EQ(input->keyboard().state(kKeyA), 0) << "frame " << i;
        EXPECT_EQ(input->mouse().outHeld() | input->mouse().outRepeat(), 0) << "frame " << i;
        input->endFrame();
    }
    // No release was queued since the first press, yet this counts as a new press with its
    // immediate repeat, because the reset forgot that the key was down.
    input->keyboard().queueKey(kKeyA, true);
    input->update(kFrame);
    EXPECT_EQ(input->keyboard().state(kKeyA) & (KeyboardDevice::kPressed | KeyboardDevice::kRepeat),
              KeyboardDevice::kPressed | KeyboardDevice::kRepeat);
}

} // namespace
} // namespace dravel::fw::input
