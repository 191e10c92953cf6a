// The HID event queue end to end: producers, the per-frame dispatch to
// recording listeners, and the touches table that follows the dispatch.
#include "dravel/fw/io/hid/HidSys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHidListener.h"
#include "FrameStep.h"

namespace dravel::fw::io::hid {
namespace {

using Lines = std::vector<std::string>;
using testing::RecordingHidListener;

using dravel::test::kFrame;

class HidSysTest : public ::testing::Test {
protected:
    void SetUp() override { queue.addListener(&listener); }

    // Dispatches one frame and returns what the listener got in it.
    Lines frame()
    {
        listener.calls.clear();
        queue.dispatch(kFrame);
        return listener.calls;
    }

    HidSys queue;
    RecordingHidListener listener;
};

TEST_F(HidSysTest, RightButtonIsATwoPointTouchOnePixelEitherSide)
{
    queue.pushCursorMove(100, 100);
    queue.pushMouseButton(1, true);
    EXPECT_EQ(frame(), (Lines{"CursorMove (100,100) buttons=0", "TouchBegin n=2 (99,99) (101,101) code=4"}));
    ASSERT_EQ(queue.touchCount(), 2);
    EXPECT_EQ(queue.touches().x[0], 99);
    EXPECT_EQ(queue.touches().x[1], 101);

    // Dragging moves both points; the release lifts both.
    queue.pushCursorMove(110, 120);
    EXPECT_EQ(frame(), (Lines{"TouchMove n=2 (109,119) (111,121)", "CursorMove (110,120) buttons=2"}));
    queue.pushMouseButton(1, false);
    EXPECT_EQ(frame(), (Lines{"TouchEnd n=2 (109,119) (111,121) code=8"}));
    EXPECT_EQ(queue.touchCount(), 0);
}

TEST_F(HidSysTest, PressReleasePressInOneFrameStaysThreeEvents)
{
    queue.pushCursorMove(5, 6);
    queue.pushMouseButton(0, true);
    queue.pushMouseButton(0, false);
    queue.pushMouseButton(0, true);
    EXPECT_EQ(frame(), (Lines{"CursorMove (5,6) buttons=0", "TouchBegin n=1 (5,6) code=1", "TouchEnd n=1 (5,6) code=2",
                              "TouchBegin n=1 (5,6) code=1"}));
    EXPECT_EQ(queue.touchCount(), 1);
}

TEST_F(HidSysTest, PressOfAHeldButtonQueuesNothingButEveryReleaseDoes)
{
    queue.pushMouseButton(0, true);
    queue.pushMouseButton(0, true);
    queue.pushMouseButton(2, true);
    queue.pushMouseButton(2, true);
    queue.pushMouseButton(2, false);
    queue.pushMouseButton(2, false);
    queue.pushMouseButton(3, true); // not a button the queue knows
    EXPECT_EQ(frame(), (Lines{"TouchBegin n=1 (0,0) code=1", "MiddleDown n=1 (0,0) code=16",
                              "MiddleUp n=1 (0,0) code=32", "MiddleUp n=1 (0,0) code=32"}));
    // The middle button is recorded as a touch, and each lift takes the
    // nearest one, the left button's included.
    EXPECT_EQ(queue.touchCount(), 0);
}

TEST_F(HidSysTest, MovesWithinAFrameRewriteTheNewestMove)
{
    queue.pushMouseButton(0, true);
    queue.pushCursorMove(10, 10);
    queue.pushCursorMove(20, 30);
    queue.pushCursorMove(25, 35);
    EXPECT_EQ(queue.pending(), 3);
    // Only the newest (the cursor) follows; the touch keeps its first move,
    // and the cursor move then drags the touch along.
    EXPECT_EQ(frame(), (Lines{"TouchBegin n=1 (0,0) code=1", "TouchMove n=1 (10,10)", "CursorMove (25,35) buttons=1"}));
    EXPECT_EQ(queue.touches().x[0], 25);
    EXPECT_EQ(queue.touches().y[0], 35);

    // The rewritten position counts as pushed: moving there again is nothing.
    queue.pushCursorMove(25, 35);
    EXPECT_EQ(queue.pending(), 0);
}

TEST_F(HidSysTest, ScrollResendsTheCursorWithoutButtons)
{
    queue.pushCursorMove(7, 8);
    queue.pushMouseButton(0, true);
    queue.pushScroll(1.5f);
    queue.pushScroll(-0.5f);
    EXPECT_EQ(frame(), (Lines{"CursorMove (7,8) buttons=0", "TouchBegin n=1 (7,8) code=1", "Scroll 1.5",
                              "CursorMove (7,8) buttons=0", "Scroll -0.5", "CursorMove (7,8) buttons=0"}));
}

TEST_F(HidSysTest, KeysCharactersAndCursorCrossings)
{
    queue.pushKey(1, 65, 2);
    queue.pushKey(2, 65, 2); // repeat: not queued
    queue.pushKey(0, 65, 0);
    queue.pushKey(-1, 66, 0);
    queue.pushChar(0x3042);
    queue.pushCursorEnter();
    queue.pushCursorLeave();
    EXPECT_EQ(frame(),
              (Lines{"KeyDown key=65 mods=2", "KeyUp key=65 mods=0", "Char code=12354", "CursorEnter", "CursorLeave"}));
}

TEST_F(HidSysTest, CancelTouchTakesTheFirstTouchOrTheOrigin)
{
    queue.cancelTouch();
    EXPECT_EQ(frame(), (Lines{"TouchCancel n=1 (0,0)"}));
    EXPECT_EQ(queue.touchCount(), 0);

    queue.pushCursorMove(40, 40);
    queue.pushMouseButton(1, true);
    frame();
    // Two cancels in one frame fold into one two-point cancel; each point
    // lifts its nearest touch.
    queue.cancelTouch();
    queue.cancelTouch();
    EXPECT_EQ(frame(), (Lines{"TouchCancel n=2 (39,39) (39,39)"}));
    EXPECT_EQ(queue.touchCount(), 0);
}

TEST_F(HidSysTest, TouchBeginsFoldOnlyUpToTwoPoints)
{
    queue.pushMouseButton(0, true);
    queue.pushMouseButton(1, true);
    // One point and two points would make three: delivered apart, and the
    // table records all three touches.
    EXPECT_EQ(frame(), (Lines{"TouchBegin n=1 (0,0) code=1", "TouchBegin n=2 (-1,-1) (1,1) code=4"}));
    EXPECT_EQ(queue.touchCount(), 3);
}

TEST_F(HidSysTest, FullFrameCancelsTouchesOnceForEachListener)
{
    RecordingHidListener second;
    queue.addListener(&second);
    queue.pushMouseButton(0, true);
    frame();
    ASSERT_EQ(queue.touchCount(), 1);

    // 70 pushes: the buffer holds 63 and has no move to give up.
    for (int i = 0; i < 35; ++i) {
        queue.pushMouseButton(0, false);
        queue.pushMouseButton(0, true);
    }
    EXPECT_EQ(queue.pending(), HidSys::kMaxPending);
    second.calls.clear();
    EXPECT_EQ(frame(), (Lines{"TouchCancel n=0"}));
    EXPECT_EQ(second.calls, (Lines{"TouchCancel n=0"}));
    EXPECT_EQ(queue.touchCount(), 0);

    // The next frame is an ordinary one.
    queue.pushMouseButton(0, false);
    queue.pushCursorMove(3, 4);
    EXPECT_EQ(frame(), (Lines{"TouchEnd n=1 (0,0) code=2", "CursorMove (3,4) buttons=0"}));
}

TEST_F(HidSysTest, FullBufferGivesUpMovesSoKeysSurvive)
{
    queue.pushKey(1, 65, 0);
    // 100 pointer events, 60 of them moves.
    for (int i = 1; i <= 20; ++i) {
        queue.pushMouseButton(0, false);
        queue.pushCursorMove(i, 0);
        queue.pushMouseButton(0, true);
        queue.pushCursorMove(i, 1);
        if (i == 10) {
            queue.pushChar(97);
        }
    }
    queue.pushKey(0, 65, 0);
    EXPECT_EQ(queue.pending(), HidSys::kMaxPending);
    EXPECT_EQ(frame(), (Lines{"TouchCancel n=0", "KeyDown key=65 mods=0", "Char code=97", "KeyUp key=65 mods=0"}));
    EXPECT_EQ(queue.touchCount(), 0);
}

TEST_F(HidSysTest, FullBufferWithoutMovesDropsThePush)
{
    for (int i = 0; i < 32; ++i) {
        queue.pushMouseButton(0, true);
        queue.pushMouseButton(0, false);
    }
    ASSERT_EQ(queue.pending(), HidSys::kMaxPending);
    queue.pushKey(1, 65, 0);
    EXPECT_EQ(frame(), (Lines{"TouchCancel n=0"}));
}

TEST_F(HidSysTest, WithoutListenersEventsAreConsumedAndTouchesStay)
{
    queue.pushMouseButton(0, true);
    frame();
    queue.removeListener(&listener);
    queue.pushMouseButton(0, false);
    for (int i = 0; i < 70; ++i) {
        queue.pushKey(1, i, 0);
    }
    queue.dispatch(kFrame);
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_EQ(queue.touchCount(), 1);
    queue.addListener(&listener);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(HidSysTest, ListenersRunInOrderWithoutTheLock)
{
    RecordingHidListener second;
    queue.addListener(&second);
    queue.addListener(&listener);
    queue.removeListener(&listener); // only the first entry goes
    Lines order;
    listener.afterCall = [&] { order.push_back("first"); };
    second.afterCall = [&] {
        order.push_back("second");
        queue.pushKey(1, 1, 0); // would deadlock if the lock were held
    };
    queue.pushCursorEnter();
    queue.dispatch(kFrame);
    EXPECT_EQ(order, (Lines{"second", "first"}));
    // What a listener pushes waits for the next dispatch.
    EXPECT_EQ(queue.pending(), 1);
}

TEST(HidSysInstance, GlobalLifecycleAndClock)
{
    HidSys::destroyInstance();
    EXPECT_EQ(HidSys::getInstance(), nullptr);
    HidSys& made = HidSys::createInstance();
    EXPECT_EQ(&HidSys::createInstance(), &made);
    EXPECT_EQ(HidSys::getInstance(), &made);
    made.dispatch(0.25f);
    made.dispatch(0.5f);
    EXPECT_FLOAT_EQ(made.clock(), 0.75f);
    EXPECT_FLOAT_EQ(made.coordScale(), 1.0f);
    made.setCoordScale(2.0f);
    EXPECT_FLOAT_EQ(made.coordScale(), 2.0f);
    HidSys::destroyInstance();
    EXPECT_EQ(HidSys::getInstance(), nullptr);
}

} // namespace
} // namespace dravel::fw::io::hid
