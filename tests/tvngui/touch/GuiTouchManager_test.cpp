// The touch manager: events taken into records, the update's matching,
// retiring and motion figures, the two freeing paths that must empty the
// lists, the frame's masks and keys, flicks and angles, and the replay probe.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"

namespace touch_manager_test {
namespace {

using tvn::gui::GuiTouchManager;
using tvn::gui::TouchEvent;
using tvn::gui::TouchRecord;
using tvn::gui::TouchType;

constexpr char kNoWork[] = "GuiTouchManager::setTouch() ワークが足りない";
constexpr float kStep = 0.1f;

struct Bench {
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    GuiTouchManager& touches = *manager->getTouchManager();

    void send(std::int32_t x, std::int32_t y, TouchType type)
    {
        const TouchEvent event{x, y, 0, type};
        touches.setTouch(&event, 1);
    }
    // One frame: the event, then the update.
    void frame(std::int32_t x, std::int32_t y, TouchType type, float dt = kStep)
    {
        send(x, y, type);
        touches.update(dt);
    }
    const TouchRecord& only() const
    {
        EXPECT_EQ(touches.getTouchCount(), 1);
        return *touches.getTouch(0);
    }
};

int errorLines(const dravel::test::CapturingSink& sink)
{
    int count = 0;
    for (const auto& entry : sink.entries()) {
        count += entry.level == orlet::OlLogLevel::Error && entry.text.find(kNoWork) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(TouchManager, EndedGoneAfterNextUpdate)
{
    Bench b;
    b.frame(40, 50, TouchType::Began);
    EXPECT_EQ(b.only().type, TouchType::Began);
    EXPECT_EQ(b.only().frameCount, 1);
    EXPECT_EQ(b.only().speed, 0.0f);
    EXPECT_EQ(b.only().down, 1);
    const std::int32_t firstRecord = b.only().id;

    b.touches.update(kStep);
    EXPECT_EQ(b.only().type, TouchType::Stationary) << "no event: a Began becomes Stationary";

    b.frame(40, 50, TouchType::Ended);
    ASSERT_EQ(b.only().type, TouchType::Ended) << "dispatched as Ended in the frame of its event";
    EXPECT_EQ(b.only().down, 0);

    b.touches.update(kStep);
    EXPECT_EQ(b.touches.getTouchCount(), 0) << "gone one update later";

    // Its record is free again: a new touch takes the lowest free record.
    b.frame(70, 80, TouchType::Began);
    EXPECT_EQ(b.only().id, firstRecord);

    // After the single touch ends, the hover touch comes back at the
    // pointer position the Ended event left.
    b.frame(75, 85, TouchType::Ended);
    b.touches.update(kStep);
    b.touches.update(kStep);
    EXPECT_EQ(b.only().type, TouchType::Hover);
    EXPECT_EQ(b.only().x, 75);
    EXPECT_EQ(b.only().y, 85);
}

// Freeing every record must empty the lists that name them; otherwise the
// next event reuses a listed record and one touch is tracked twice.
TEST(TouchManager, SecondTouchCancelEmptiesIncoming)
{
    struct Case {
        const char* name;
        bool cancelOnSecondTouch;
    };
    for (const Case c : {Case{"second touch", true}, Case{"releaseAll", false}}) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.manager->setCancelOnSecondTouch(c.cancelOnSecondTouch);
        if (c.cancelOnSecondTouch) {
            b.send(10, 10, TouchType::Began); // waits in the incoming list
            b.touches.setTouchCount(2);
            b.send(90, 90, TouchType::Began); // refused: two fingers cancel
            b.touches.setTouchCount(1);
        } else {
            b.frame(10, 10, TouchType::Began); // tracked
            b.touches.releaseAll();
        }
        EXPECT_EQ(b.touches.getTouchCount(), 0);

        // The new touch takes the record the old lists named.
        b.frame(300, 200, TouchType::Began);
        EXPECT_EQ(b.only().type, TouchType::Began);
        EXPECT_EQ(b.only().x, 300);
        EXPECT_EQ(b.only().down, 1);
        // A record still marked free would be taken again by the next event.
        b.frame(310, 200, TouchType::Moved);
        EXPECT_EQ(b.only().type, TouchType::Moved);
        EXPECT_EQ(b.only().x, 310);
        EXPECT_EQ(b.only().startX, 300);
        EXPECT_EQ(b.only().frameCount, 2);
    }
}

TEST(TouchManager, SpeedWindowCoversTheLastThreeUpdates)
{
    struct Step {
        std::int32_t x;
        float speed;
        float frameDistance;
    };
    // From x = 0 (Began, 0.1 s): the window reaches back min(f − 1, 2) entries.
    const Step steps[] = {{10, 100.0f, 10.0f}, {30, 150.0f, 20.0f}, {60, 200.0f, 30.0f}, {100, 300.0f, 40.0f}};
    Bench b;
    b.frame(0, 0, TouchType::Began);
    for (const Step& s : steps) {
        b.frame(s.x, 0, TouchType::Moved);
        SCOPED_TRACE(s.x);
        EXPECT_NEAR(b.only().speed, s.speed, 0.05f);
        EXPECT_FLOAT_EQ(b.only().frameDistance, s.frameDistance);
        EXPECT_FLOAT_EQ(b.only().flickDirX, 1.0f);
        EXPECT_FLOAT_EQ(b.only().frameDx, s.frameDistance);
    }
    EXPECT_FLOAT_EQ(b.only().pathLength, 100.0f);
    EXPECT_FLOAT_EQ(b.only().windowDistance, 90.0f);
    EXPECT_NEAR(b.only().time, 0.5f, 1e-5f);

    b.touches.update(kStep);
    EXPECT_EQ(b.only().type, TouchType::Stationary);
    EXPECT_EQ(b.only().frameDistance, 0.0f);
    EXPECT_EQ(b.only().frameDirX, 0.0f) << "no movement, no direction";
}

TEST(TouchManager, NearestEventMatchesInBothModes)
{
    struct Case {
        bool multiTouch;
        std::int32_t firstX;
        std::int32_t secondX;
        std::int32_t expectedX;
    };
    const Case cases[] = {
        {false, 90, 110, 90},  // equal distances: the first event wins
        {false, 110, 90, 110}, // the same, the other way round
        {false, 130, 95, 95},  // the nearer one
        {true, 90, 110, 110},  // each event goes to its nearest touch: the last one stays
        {true, 110, 90, 90},   // the same, the other way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiTouch << " " << c.firstX << " " << c.secondX);
        Bench b;
        b.manager->setMultiTouch(c.multiTouch);
        b.frame(100, 100, TouchType::Began);
        const TouchEvent events[] = {{c.firstX, 100, 0, TouchType::Moved}, {c.secondX, 100, 0, TouchType::Moved}};
        b.touches.setTouch(events, 2);
        b.touches.update(kStep);
        EXPECT_EQ(b.only().x, c.expectedX);
        EXPECT_EQ(b.only().type, TouchType::Moved);
    }
}

TEST(TouchManager, TakingEventsFollowsResetLockAndFocusRules)
{
    Bench b;
    b.touches.setOffset(-5, -7);
    const TouchEvent mixed[] = {{20, 30, 2, TouchType::Began}, {0, 0, 0, TouchType::Reset}};
    b.touches.setTouch(mixed, 2);
    b.touches.update(kStep);
    EXPECT_EQ(b.only().type, TouchType::Hover) << "a reset drops the events of its own call";

    b.frame(20, 30, TouchType::Began);
    EXPECT_EQ(b.only().x, 15) << "the offset is added";
    EXPECT_EQ(b.only().y, 23);

    b.touches.setTouchLocked(true);
    b.frame(20, 30, TouchType::Ended);
    EXPECT_EQ(b.only().type, TouchType::Stationary) << "locked: events are ignored";
    b.touches.setTouchLocked(false);

    // (previous report, latest report, taken) while a focus is shown.
    struct Report {
        std::int32_t previous;
        std::int32_t latest;
        bool taken;
    };
    const Report reports[] = {{1, 2, false}, {2, 1, false}, {2, 0, true}, {0, 2, true}, {1, 1, true}};
    b.touches.setFocusShown(true);
    for (const Report& r : reports) {
        SCOPED_TRACE(testing::Message() << r.previous << " then " << r.latest);
        b.touches.setTouchCount(r.previous);
        b.touches.setTouchCount(r.latest);
        b.frame(60, 30, TouchType::Moved);
        EXPECT_EQ(b.only().type, r.taken ? TouchType::Moved : TouchType::Stationary);
        b.touches.update(kStep);
    }
}

TEST(TouchManager, OverflowingEventsAreDroppedWithTheErrorLine)
{
    Bench b;
    dravel::test::CapturingSink sink;
    std::vector<TouchEvent> events;
    for (std::int32_t i = 0; i < 31; ++i) {
        events.push_back({i, 0, 0, TouchType::Began});
    }
    b.touches.setTouch(events.data(), 31);
    b.touches.update(kStep);
    EXPECT_EQ(errorLines(sink), 1);
    // Each Began replaces the touch before it: the 30th is the one tracked.
    EXPECT_EQ(b.only().x, 29);

    // A step below the smallest normal float leaves the taken events waiting.
    b.send(5, 5, TouchType::Ended);
    b.touches.update(1e-39f);
    EXPECT_EQ(b.only().type, TouchType::Began);
    b.touches.update(kStep);
    EXPECT_EQ(b.only().type, TouchType::Ended);
}

TEST(TouchManager, MasksKeysAndTheirGate)
{
    Bench b;
    tvn::gui::GuiManager& m = *b.manager;
    const std::uint32_t decide = m.getDecideButtonBit();
    const std::uint32_t cancel = m.getCancelButtonBit();
    b.touches.setHeldMask(m, decide | 1u);
    b.touches.setTriggerMask(m, cancel);
    b.touches.setReleaseMask(m, 4u);
    b.touches.setFifthMask(m, decide);
    b.touches.setScroll(3, 4);
    b.touches.setAux(5, 6);
    b.touches.setKeyDown(256);
    b.touches.setWheel(-1.5f);
    EXPECT_EQ(b.touches.getLogicalHeldMask(), decide | 1u | GuiTouchManager::kLogicalDecideBit);
    EXPECT_EQ(b.touches.getLogicalTriggerMask(), cancel | GuiTouchManager::kLogicalCancelBit);
    EXPECT_EQ(b.touches.getLogicalReleaseMask(), 4u);
    EXPECT_EQ(b.touches.getHeldMask(), decide | 1u);
    EXPECT_EQ(b.touches.getHeldKey(), 256);
    EXPECT_EQ(b.touches.getScrollY(), 4);
    EXPECT_EQ(b.touches.getAuxX(), 5);

    m.setInputEnabled(false);
    EXPECT_EQ(b.touches.getHeldMask(), 0u);
    EXPECT_EQ(b.touches.getLogicalTriggerMask(), 0u);
    EXPECT_EQ(b.touches.getHeldKey(), -1);
    EXPECT_EQ(b.touches.getKeyUp(), -1);
    EXPECT_EQ(b.touches.getScrollX(), 0);
    EXPECT_EQ(b.touches.getWheel(), 0.0f);
    m.setInputEnabled(true);

    b.touches.endFrame();
    EXPECT_EQ(b.touches.getHeldKey(), 256) << "the held key lasts";
    EXPECT_EQ(b.touches.getFifthMask(), decide) << "the raw fifth mask lasts";
    EXPECT_EQ(b.touches.getLogicalFifthMask(), 0u);
    EXPECT_EQ(b.touches.getHeldMask(), 0u);
    EXPECT_EQ(b.touches.getScrollY(), 0);
    EXPECT_EQ(b.touches.getWheel(), 0.0f);
    b.touches.setKeyUp(256);
    EXPECT_EQ(b.touches.getKeyUp(), 256);
    EXPECT_EQ(b.touches.getHeldKey(), -1);
    b.touches.endFrame();
    EXPECT_EQ(b.touches.getKeyUp(), -1) << "a key release is seen in its own frame only";
}

TEST(TouchManager, FlickDirectionsAndMoveAngles)
{
    struct Case {
        std::int32_t dx;
        std::int32_t dy;
        float time;
        float speed;
        float scale;
        std::int32_t flick;
        float angle;
    };
    const Case cases[] = {
        {300, 0, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickRight, 90.0f},
        {300, 0, 0.6f, 1500.0f, 1.0f, TouchRecord::kFlickNone, 90.0f},  // too old
        {300, 0, 0.2f, 999.0f, 1.0f, TouchRecord::kFlickNone, 90.0f},   // too slow
        {300, 0, 0.2f, 1500.0f, 2.0f, TouchRecord::kFlickNone, 90.0f},  // the scale raises the bar
        {300, 0, 0.2f, 1000.0f, 1.0f, TouchRecord::kFlickRight, 90.0f}, // exactly the bar
        {-300, 0, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickLeft, 270.0f},
        {0, -300, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickUp, 0.0f},
        {0, 300, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickDown, 180.0f},
        {100, 100, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickDown, 135.0f}, // a tie goes vertical
        {-100, -100, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickUp, 315.0f},
        {0, 0, 0.2f, 1500.0f, 1.0f, TouchRecord::kFlickUp, 90.0f}, // no movement: up, at angle 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.time << " s " << c.speed << " px/s");
        TouchRecord touch;
        touch.startX = 500;
        touch.startY = 400;
        touch.x = 500 + c.dx;
        touch.y = 400 + c.dy;
        touch.time = c.time;
        touch.speed = c.speed;
        EXPECT_EQ(touch.getFlickDirection(c.scale), c.flick);
        EXPECT_NEAR(touch.getMoveAngle(), c.angle, 1e-3f);
    }
}

TEST(TouchManager, TapPairForHitQueries)
{
    TouchRecord tap[2];
    EXPECT_EQ(GuiTouchManager::makeTapPair(10.9f, 20.2f, tap, 1), 0);
    EXPECT_EQ(tap[0].type, TouchType::Reset) << "nothing written";
    ASSERT_EQ(GuiTouchManager::makeTapPair(10.9f, 20.2f, tap, 2), 2);
    EXPECT_EQ(tap[0].type, TouchType::Began);
    EXPECT_EQ(tap[0].down, 1);
    EXPECT_EQ(tap[1].type, TouchType::Ended);
    EXPECT_EQ(tap[1].down, 0);
    for (const TouchRecord& r : tap) {
        EXPECT_EQ(r.x, 10);
        EXPECT_EQ(r.startY, 20);
    }
}

// `redirection` picks the streams: the flick lines go to stdout, log lines
// to stderr.
std::string replay(const std::string& fixture, const char* redirection)
{
    const dravel::test::ToolOutput run = dravel::test::runToolOutput(
        "dvtool", "touch replay " + dravel::test::fixturePath("touch/" + fixture), redirection);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
}

TEST(TouchManager, ReplayProbePrintsFlicksAndOverflow)
{
    EXPECT_EQ(replay("flick_right.jsonl", "2>/dev/null"), "flick 3 angle 90\n");
    EXPECT_EQ(replay("flick_slow.jsonl", "2>/dev/null"), "flick 0 angle 90\n");
    const std::string overflow = replay("overflow31.jsonl", "2>&1");
    const std::size_t first = overflow.find(kNoWork);
    EXPECT_NE(first, std::string::npos) << overflow;
    EXPECT_EQ(overflow.find(kNoWork, first + 1), std::string::npos) << "once";
}

} // namespace
} // namespace touch_manager_test
