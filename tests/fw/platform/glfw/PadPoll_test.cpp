// The pad poll over injected joysticks: warm-up, one pad served, release on
// unplug, idle input in the background, and the pad type table.
#include "TestRootFrame.h"
#include "fw/platform/glfw/Glfwp.h"
#include "dravel/fw/input/Input.h"
#include "fw/platform/glfw/PadPoll.h"

#include <gtest/gtest.h>

namespace dravel::fw::platform {
namespace {

constexpr uint32_t kType1Pad = 0x045E028Eu;

glfwp::InjectedPad padHoldingButton(uint32_t deviceId, int button)
{
    glfwp::InjectedPad pad;
    pad.deviceId = deviceId;
    pad.buttons.assign(16, 0);
    pad.buttons[button] = 1;
    pad.axes.assign(6, 0.0f);
    return pad;
}

struct PadPoll : ::testing::Test {
    test::RootFramePtr framePtr = test::makeRootFrame("", "");
    frame::MainFrameLocal& frame = *framePtr;

    PadPoll()
    {
        glfwp::clearInjectedPads();
        padPollState() = PadPollState{};
        padPollState().padIfInactiveRead = true; // no configuration file here
        input::Input::createInstance()->initialize();
    }
    ~PadPoll() override
    {
        input::Input::destroyInstance();
        glfwp::clearInjectedPads();
    }

    void poll(int times, bool focused = true)
    {
        for (int i = 0; i < times; ++i) {
            pollPadInput(frame, 0.016f, focused);
        }
    }
    input::Input& input() const { return *input::Input::getInstance(); }
    input::GamePad& pad() const { return input().pad(); }
};

TEST_F(PadPoll, BoundOnEleventhPoll)
{
    glfwp::injectPad(4, padHoldingButton(kType1Pad, 0));
    poll(10);
    EXPECT_EQ(pad().boundSlot, -1);
    EXPECT_EQ(pad().updateCount, 0);
    poll(1);
    EXPECT_EQ(pad().boundSlot, 4);
    EXPECT_EQ(pad().updateCount, 1);
    EXPECT_EQ(pad().deviceId, kType1Pad);
    EXPECT_EQ(pad().padType, 1);
    // Type 1 maps raw button 0 onto logical button 1.
    EXPECT_EQ(pad().held, 1u << 1);
    EXPECT_TRUE(input().padPresent);
}

TEST_F(PadPoll, UnplugReleasesAtOnceAndRestartsTheWarmUp)
{
    glfwp::injectPad(2, padHoldingButton(kType1Pad, 0));
    poll(11);
    ASSERT_EQ(pad().boundSlot, 2);
    glfwp::removeInjectedPad(2);
    poll(1);
    EXPECT_EQ(pad().boundSlot, -1);
    EXPECT_EQ(pad().deviceId, 0u);
    EXPECT_EQ(pad().held, 0u);
    EXPECT_FALSE(input().padPresent);
    glfwp::injectPad(2, padHoldingButton(kType1Pad, 0));
    poll(10);
    EXPECT_EQ(pad().boundSlot, -1);
    poll(1);
    EXPECT_EQ(pad().boundSlot, 2);
}

TEST_F(PadPoll, OnlyTheFirstPadIsRead)
{
    glfwp::injectPad(1, padHoldingButton(0x12345678u, 3));
    glfwp::injectPad(6, padHoldingButton(kType1Pad, 0));
    poll(20);
    EXPECT_EQ(pad().boundSlot, 1);
    EXPECT_EQ(pad().held, 1u << 3);
    EXPECT_EQ(padPollState().warmUp[6], 0);
}

TEST_F(PadPoll, BackgroundWindowReadsIdleUnlessPadIfInactive)
{
    glfwp::injectPad(0, padHoldingButton(0x12345678u, 5));
    poll(11, false);
    EXPECT_EQ(pad().boundSlot, 0);
    EXPECT_EQ(pad().held, 0u);
    padPollState().padIfInactive = true;
    poll(1, false);
    EXPECT_EQ(pad().held, 1u << 5);
}

TEST_F(PadPoll, CustomMapWinsOverTheType1Map)
{
    pad().customMap = true;
    pad().buttonMap[0] = 7;
    glfwp::injectPad(0, padHoldingButton(kType1Pad, 7));
    poll(11);
    EXPECT_EQ(pad().padType, 1);
    // Logical 0 reads raw 7 through the custom entry; logical 7 still reads
    // raw 7 through its own, untouched entry.
    EXPECT_EQ(pad().held, (1u << 0) | (1u << 7));
}

TEST(PadType, ByDeviceId)
{
    const struct {
        uint32_t id;
        int type;
    } cases[] = {
        {0xA1234567u, 6}, {0x045E028Eu, 1}, {0x045E0B12u, 1}, {0x046DC21Du, 1}, {0x056E2004u, 1},
        {0x054C05C4u, 0}, {0x054C0BA0u, 0}, {0x045E0001u, 3}, {0x054C2004u, 3}, {0x00000000u, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(padTypeForDevice(c.id), c.type) << std::hex << c.id;
    }
}

TEST(PadType, DeviceIdFromGuid)
{
    // Bus 0003, vendor 045e, product 028e, little-endian in the GUID.
    EXPECT_EQ(glfwp::deviceIdFromGuid("030000005e0400008e02000014010000"), 0x045E028Eu);
    EXPECT_EQ(glfwp::deviceIdFromGuid("030000005e0400008e0200001401000"), 0u);
    EXPECT_EQ(glfwp::deviceIdFromGuid("030000005e0400008e020000140100zz"), 0u);
}

} // namespace
} // namespace dravel::fw::platform
