// The pad poll over injected joysticks: warm-up, one pad served, release on
// unplug and the retry after it, idle input in the background, the stored
// assignment, and the pad type table.
#include "TestGameKeyMap.h"
#include "TestRootFrame.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/input/Input.h"
#include "fw/platform/glfw/Glfwp.h"
#include "fw/platform/glfw/InjectedJoysticks.h"
#include "fw/platform/glfw/PadPoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace dravel::fw::platform {
namespace {

constexpr uint16_t kMicrosoft = 0x045E;
constexpr uint16_t kType1Product = 0x028E;
constexpr uint16_t kUnlisted = 0x1234;

// Logical mask bits of the pad device for logical buttons 0, 1, 3 and 5.
constexpr uint32_t kLogical0 = 0x80;
constexpr uint32_t kLogical1 = 0x40;
constexpr uint32_t kLogical3 = 0x10;
constexpr uint32_t kLogical5 = 0x200;

struct PadPoll : ::testing::Test {
    test::RootFramePtr framePtr = test::makeRootFrame("", "");
    frame::MainFrameLocal& frame = *framePtr;
    glfwp::InjectedJoysticks joysticks;

    PadPoll()
    {
        glfwp::resetState();
        glfwp::setBackend(&joysticks);
        padPollState() = PadPollState{};
        padPollState().padIfInactiveRead = true; // no configuration file here
        input::Input::createInstance()->initialize();
    }
    ~PadPoll() override
    {
        input::Input::destroyInstance();
        glfwp::setBackend(nullptr);
        glfwp::resetState();
    }

    // A plain joystick holding raw button `button`.
    void plugIn(int joy, uint16_t vendor, uint16_t product, int button)
    {
        glfwp::JoystickPosition position;
        position.axes.fill(32767);
        position.buttons = 1u << button;
        position.pov = glfwp::kPovCentred;
        glfwp::JoystickCaps caps;
        caps.vendorId = vendor;
        caps.productId = product;
        caps.buttonCount = 12;
        ASSERT_TRUE(joysticks.setJoystick(joy, position, caps));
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
    plugIn(2, kMicrosoft, kType1Product, 0);
    poll(10);
    EXPECT_EQ(pad().joystickIndex(), -1);
    EXPECT_FALSE(pad().isActive());
    poll(1);
    EXPECT_EQ(pad().joystickIndex(), 2);
    EXPECT_EQ(pad().productId(), 0x045E028Eu);
    EXPECT_EQ(pad().rawLayout(), input::GamePad::kRawLayoutSharedTriggers);
    EXPECT_TRUE(input().isPadPresent());
    // The first update with buttons re-derives the maps and reports nothing;
    // then type 1 maps raw button 0 onto logical button 1.
    EXPECT_EQ(pad().onMask(), 0u);
    poll(1);
    EXPECT_EQ(pad().onMask(), kLogical1);
}

TEST_F(PadPoll, UnplugReleasesAtOnceAndRestartsTheWarmUp)
{
    plugIn(2, kMicrosoft, kType1Product, 0);
    poll(12);
    ASSERT_EQ(pad().joystickIndex(), 2);
    joysticks.remove(2);
    poll(1);
    EXPECT_EQ(pad().joystickIndex(), -1);
    EXPECT_EQ(pad().productId(), 0u);
    EXPECT_EQ(pad().onMask(), 0u);
    EXPECT_FALSE(input().isPadPresent());

    // The failed read keeps the joystick unasked for two seconds.
    plugIn(2, kMicrosoft, kType1Product, 0);
    poll(20);
    EXPECT_EQ(pad().joystickIndex(), -1);
    joysticks.setMilliseconds(2000);
    poll(10);
    EXPECT_EQ(pad().joystickIndex(), -1);
    poll(1);
    EXPECT_EQ(pad().joystickIndex(), 2);
}

TEST_F(PadPoll, OnlyTheFirstPadIsRead)
{
    plugIn(1, kMicrosoft, kUnlisted, 3);
    plugIn(3, kMicrosoft, kType1Product, 0);
    poll(20);
    EXPECT_EQ(pad().joystickIndex(), 1);
    EXPECT_EQ(pad().rawLayout(), input::GamePad::kRawLayoutUnlisted);
    EXPECT_EQ(pad().onMask(), kLogical3);
    EXPECT_EQ(padPollState().warmUp[3], 0);
}

TEST_F(PadPoll, SlotsAboveThreeHoldNoPad)
{
    joysticks.setGamepad(4, glfwp::XInputState{});
    poll(20);
    EXPECT_FALSE(input().isPadPresent());
    EXPECT_EQ(pad().joystickIndex(), -1);
}

TEST_F(PadPoll, BackgroundWindowReadsIdleUnlessPadIfInactive)
{
    plugIn(0, kMicrosoft, kUnlisted, 5);
    poll(12, false);
    EXPECT_EQ(pad().joystickIndex(), 0);
    EXPECT_EQ(pad().onMask(), 0u);
    padPollState().padIfInactive = true;
    poll(1, false);
    EXPECT_EQ(pad().onMask(), kLogical5);
}

TEST_F(PadPoll, StoredAssignmentWinsOverTheType1Map)
{
    db::Database* database = db::Database::create();
    // Logical button 0 on raw button 7; every other entry unassigned.
    database->setInteger("sys_game_pad_button_index_0", static_cast<int64_t>(0xFFFFFFFFFFFFFF07ull));
    pad().setPadType(input::GamePad::kStoredPadType);
    plugIn(0, kMicrosoft, kType1Product, 7);
    poll(12);
    EXPECT_EQ(pad().rawLayout(), input::GamePad::kRawLayoutSharedTriggers);
    EXPECT_TRUE(pad().isUserMapped());
    EXPECT_EQ(pad().onMask(), kLogical0) << "the type-1 map would put raw 7 on logical 9";
    db::Database::destroy();
}

TEST_F(PadPoll, MasksReachTheFrameTheActionsAndTheCursor)
{
    frame.initialized_ = true;
    frame.screenWidth_ = 1920;
    frame.screenHeight_ = 1080;
    frame.cursorX_ = 100;
    frame.cursorY_ = 100;
    input().setHost(&frame);
    input().setMousePadMode(true);
    test::applyTestGameKeyMap(input());
    std::vector<unsigned> triggers;
    frame.addInputListener(frame.inputListeners().padTrigger, [&](unsigned mask, bool&) {
        if (mask != 0) {
            triggers.push_back(mask);
        }
    });

    glfwp::XInputState state;
    state.buttons = glfwp::kXInputA;
    state.thumbLX = 32767;
    joysticks.setGamepad(0, state);
    poll(12);
    EXPECT_EQ(pad().rawLayout(), input::GamePad::kRawLayoutXInput);
    EXPECT_EQ(triggers, (std::vector<unsigned>{kLogical1 | 0x100000})) << "A and the left stick, once";
    // The game's actions read the same update: A decides, the stick is full.
    input().update(0.016f);
    EXPECT_EQ(input().isActionTrigger(test::kTestDecide), 1);
    EXPECT_EQ(input().isActionOn(test::kTestCancel), 0);
    EXPECT_EQ(input().isActionOn(test::kTestStickRight), 100);
    // Mouse-pad mode: the full stick moved the cursor by 53 pixels an update
    // (the second update; the first only re-derived the maps).
    EXPECT_EQ(frame.cursorX_, 153);
    EXPECT_EQ(frame.cursorY_, 100);
    input().setHost(nullptr);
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

} // namespace
} // namespace dravel::fw::platform
