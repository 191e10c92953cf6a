#include "fw/frame/GuiHandOver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GuiProbe.h"
#include "TestRootFrame.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace dravel::fw::frame {
namespace {

using HandOverSteps = std::vector<std::string>;

GuiInputEvent event(std::initializer_list<GuiInputPoint> points)
{
    GuiInputEvent e;
    for (const GuiInputPoint& p : points) {
        e.points[e.count++] = p;
    }
    return e;
}

GuiInputEvent touchBegin(int x, int y)
{
    return event({{x, y, 0, 1}});
}

struct GuiHandOver : ::testing::Test {
    test::RootFramePtr framePtr = test::makeRootFrame("", "");
    MainFrameLocal& frame = *framePtr;
    test::GuiProbe probe;
    tvn::gui::GuiSystem& gui = probe.gui;

    ~GuiHandOver() override { view::System::destroy(); }
};

TEST_F(GuiHandOver, EighthEventDropped)
{
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frame.queueGuiInput(touchBegin(i, 10 * i)), i < 7) << i;
    }
    frame.handOverGuiInput(0.07f, {});
    HandOverSteps expected;
    for (int i = 0; i < 7; ++i) {
        expected.push_back("update 0.01 touch 1 (" + std::to_string(i) + "," + std::to_string(10 * i) + ")");
    }
    EXPECT_EQ(probe.steps, expected);

    // The batch was taken: the next update has no events and room for seven.
    probe.steps.clear();
    frame.handOverGuiInput(0.07f, {});
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.07"});
    EXPECT_TRUE(frame.queueGuiInput(touchBegin(0, 0)));
}

TEST_F(GuiHandOver, TouchCancelShortCircuitsTheBatch)
{
    // A tracked touch for the cancel to reach.
    frame.queueGuiInput(touchBegin(7, 8));
    frame.handOverGuiInput(0.01f, {});
    probe.steps.clear();
    frame.queueGuiInput(touchBegin(1, 1));
    frame.queueGuiInput(event({{5, 6, 0, 4}, {7, 8, 0, 5}}));
    frame.queueGuiInput(event({{0, 0, 65, 11}}));
    frame.handOverGuiInput(0.03f, {});
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.03 touch 5 (7,8)"});
}

TEST_F(GuiHandOver, GuiSteppedOncePerEventWithItsShareOfTheScaledStep)
{
    frame.timeScale_ = 0.5f;
    frame.queueGuiInput(touchBegin(1, 2));
    frame.queueGuiInput(event({{0, 0, -1, 8}}));
    frame.queueGuiInput(event({{0, 0, 32, 9}, {0, 0, 32, 10}}));
    frame.queueGuiInput(event({{3, 4, 0, 4}, {0, 0, 97, 11}, {5, 6, 0, 2}}));
    frame.handOverGuiInput(0.08f, {});
    EXPECT_EQ(probe.steps, (HandOverSteps{"update 0.01 touch 1 (1,2)", "update 0.01 wheel -1", "update 0.01 keyUp 32",
                                          "update 0.01 touch 4 (3,4)"}))
        << "the touch takes the nearer of the move and the end of its step";
}

TEST_F(GuiHandOver, NoEventsStepsOnceWithTheWholeScaledStep)
{
    frame.timeScale_ = 2.0f;
    frame.handOverGuiInput(0.25f, {});
    // Only the manager's own hover touch, at the pointer's place.
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.5 touch 6 (0,0)"});
}

TEST_F(GuiHandOver, BusyGuiGetsNoPointsButIsStillStepped)
{
    // A running transition keeps the GUI busy.
    ASSERT_TRUE(probe.manager.getTransitionManager()->addResetTransition(0, 100.0f));
    frame.queueGuiInput(touchBegin(3, 4));
    GuiHandOverInput input;
    input.present = true;
    input.navigation[0] = 1;
    frame.handOverGuiInput(0.02f, input);
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.02 touch 6 (0,0)"}) << "the touch point was not handed";
    EXPECT_EQ(probe.lastMasks[0], 0u);
}

TEST_F(GuiHandOver, NavigationValuesReachTheKeyWordsAndSticks)
{
    GuiHandOverInput input;
    input.present = true;
    input.navigation = {1, 2, 4, 8, 16, 10, -20, 30, -40};
    frame.handOverGuiInput(0.01f, input);
    EXPECT_EQ(probe.lastMasks, (std::array<std::uint32_t, 5>{1, 2, 4, 8, 16}));
    // The second (right) stick is the scroll amount, the first (left) the aux pair.
    EXPECT_EQ(probe.lastAmounts, (std::array<std::int32_t, 4>{30, -40, 10, -20}));
}

TEST_F(GuiHandOver, BlockedInputWithholdsNavigationButNotTouches)
{
    GuiHandOverInput input;
    input.present = true;
    input.navigation = {0, 1, 0, 0, 0, 0, 0, 0, 0};

    struct Case {
        const char* name;
        bool waitingRequest;
        int lockCount;
        bool overrideSet;
        bool paused;
        bool navigationHanded;
    };
    const Case cases[] = {
        {"free", false, 0, false, false, true},
        {"waiting request open", true, 0, false, false, false},
        {"overlay lock", false, 1, false, false, false},
        {"override", true, 1, true, false, true},
        {"override while paused", true, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe.steps.clear();
        frame.inputBlocked_ = c.waitingRequest;
        frame.inputLockCount_ = c.lockCount;
        frame.navigationOverride_ = c.overrideSet;
        frame.paused_ = c.paused;
        frame.queueGuiInput(touchBegin(9, 9));
        frame.handOverGuiInput(0.01f, input);
        EXPECT_EQ(probe.lastMasks[1], c.navigationHanded ? 1u : 0u);
        EXPECT_EQ(probe.steps, HandOverSteps{"update 0.01 touch 1 (9,9)"});
    }
}

TEST_F(GuiHandOver, StepsTheViewSystemAroundTheGuiUpdate)
{
    const std::string definition =
        "<mxfile><diagram name=\"@views\"><mxGraphModel><root><mxCell id=\"0\"/><mxCell id=\"1\" parent=\"0\"/>"
        "<mxCell id=\"r\" value=\"tvnview\" vertex=\"1\" parent=\"1\"><mxGeometry width=\"10\" height=\"10\" "
        "as=\"geometry\"/>"
        "</mxCell></root></mxGraphModel></diagram></mxfile>";
    view::System* views = view::System::create();
    std::shared_ptr<view::Service> service = views->createService("hover", &probe.manager);
    ASSERT_TRUE(service->load(definition.data(), definition.size(), ""));
    service->setOptions(service->options() | view::Service::kOptionHover);
    // A change queues its offer for the System's step.
    ASSERT_TRUE(service->pushView("tvnview"));
    ASSERT_EQ(service->pendingRequests(), 1u);
    views->onPointerInput();
    const uint32_t serial = views->inputSerial();

    GuiHandOverInput input;
    input.present = true;
    frame.handOverGuiInput(0.01f, input); // all navigation values 0: mouse mode stays
    EXPECT_EQ(service->pendingRequests(), 0u);
    EXPECT_TRUE(views->mouseMode());
    input.navigation[8] = -40;
    frame.handOverGuiInput(0.01f, input);
    EXPECT_FALSE(views->mouseMode());
    EXPECT_EQ(views->inputSerial(), serial + 2);
}

TEST_F(GuiHandOver, CursorMoveGoesDirectAndLeavesTheStepWhole)
{
    // A lone cursor move goes to the direct handler; nothing is left to
    // count, so the GUI steps once with the whole step; the hover touch
    // follows it.
    frame.queueGuiInput(event({{4, 5, 0, 7}}));
    GuiHandOverInput pad;
    pad.present = true;
    pad.deviceKind = kGuiDeviceKindPad;
    frame.handOverGuiInput(0.04f, pad);
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.04 touch 6 (4,5)"});
    EXPECT_EQ(probe.manager.getInputDeviceType(), kGuiDeviceKindMouse);

    // With a touch beside it (no wheel) the move is dropped, not handed; two
    // moves leave one counted event, which gets the whole step.
    probe.steps.clear();
    frame.queueGuiInput(event({{4, 5, 0, 7}}));
    frame.queueGuiInput(touchBegin(6, 7));
    frame.queueGuiInput(event({{8, 9, 0, 7}}));
    frame.handOverGuiInput(0.04f, pad);
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.04 touch 1 (6,7)"});

    // A wheel in the batch lets the move through to the direct handler: the
    // pointer carries the single tracked touch.
    probe.steps.clear();
    frame.queueGuiInput(event({{4, 5, 0, 7}}));
    frame.queueGuiInput(event({{0, 0, 1, 8}}));
    frame.handOverGuiInput(0.04f, pad);
    EXPECT_EQ(probe.steps, HandOverSteps{"update 0.04 touch 1 (4,5) wheel 1"});

    // Without a cursor move the pad's kind is refined by its type.
    pad.padType = 0;
    frame.handOverGuiInput(0.04f, pad);
    EXPECT_EQ(probe.manager.getInputDeviceType(), padGuiDeviceKind(0, false));
}

TEST(GuiHandOverPad, DeviceKindByPadTypeAndGlyphSwitch)
{
    struct Case {
        int padType;
        bool alternativeGlyphs;
        int kind;
    };
    const Case cases[] = {
        {0, false, 4}, {0, true, 6}, {1, false, 2}, {1, true, 2}, {6, false, 2}, {3, false, 3}, {3, true, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(padGuiDeviceKind(c.padType, c.alternativeGlyphs), c.kind)
            << "type " << c.padType << " glyphs " << c.alternativeGlyphs;
    }
}

TEST_F(GuiHandOver, PadCursorFollowsTheStickUntilPadControlEnds)
{
    frame.mousepad_ = true;
    frame.screenWidth_ = 200;
    frame.screenHeight_ = 100;
    const tvn::gui::GuiFocusManager& focus = *probe.manager.getFocusManager();
    GuiHandOverInput input;
    input.present = true;
    input.padControlsCursor = true;
    input.stickX = 50;
    input.stickY = -100;
    frame.handOverGuiInput(0.01f, input);
    EXPECT_TRUE(frame.padCursorActive_);
    EXPECT_FALSE(gui.isPointerMode());
    EXPECT_TRUE(gui.isMouseCursorActive());
    EXPECT_TRUE(focus.isPlacedMode()) << "the stick places the cursor";
    ASSERT_FALSE(probe.cursor->fades.empty());
    EXPECT_EQ(probe.cursor->fades.front(), "show") << "the stick brought the cursor";

    // A stick at rest hides the cursor and leaves it where it is.
    input.stickX = 0;
    input.stickY = 0;
    frame.handOverGuiInput(0.01f, input);
    EXPECT_FALSE(gui.isMouseCursorActive());
    EXPECT_TRUE(focus.isPlacedMode());

    input.padControlsCursor = false;
    frame.handOverGuiInput(0.01f, input);
    EXPECT_FALSE(frame.padCursorActive_);
    // The pointer counted as in use while the pad drove it.
    EXPECT_TRUE(gui.isPointerMode());
    EXPECT_TRUE(gui.isMouseCursorActive());
    EXPECT_FALSE(focus.isPlacedMode()) << "back to the mode before the stick";
    // The frames' own show and hide calls of the focus manager come between.
    EXPECT_EQ(probe.cursor->fades.back(), "hide");

    // Pad control that has ended is not ended again.
    frame.handOverGuiInput(0.01f, input);
    EXPECT_FALSE(focus.isPlacedMode());
}

TEST_F(GuiHandOver, ReadsTheInputsDigitalStateAndMousePadMode)
{
    input::Input* in = input::Input::createInstance();
    in->initialize();
    in->pad().setRawLayout(input::GamePad::kRawLayoutXInput);
    constexpr uint8_t kEnter = 3;
    constexpr int kEnterValue = 64; // the default action of Enter
    in->keyboard().queueKey(kEnter, true);
    in->update(1.0f / 60.0f);

    GuiHandOverInput read = frame.readGuiHandOverInput();
    EXPECT_TRUE(read.present);
    EXPECT_EQ(read.padType, input::GamePad::kRawLayoutXInput);
    EXPECT_EQ(read.navigation[0], kEnterValue) << "held";
    EXPECT_EQ(read.navigation[1], kEnterValue) << "just pressed";
    EXPECT_FALSE(read.padControlsCursor);

    in->setMousePadMode(true);
    read = frame.readGuiHandOverInput();
    EXPECT_TRUE(read.padControlsCursor);
    input::Input::destroyInstance();
}

} // namespace
} // namespace dravel::fw::frame
