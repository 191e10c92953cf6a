// The hit area's touch events: the sequences a listener sees for each
// gesture, the flick codes of a touch record, and listeners that change the
// list while they are told.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../components/ComponentSceneSupport.h"
#include "ScriptedTouchDriver.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/TouchRecord.h"

namespace {

using dravel::test::CollisionEventRecorder;
using dravel::test::ComponentScene;
using dravel::test::ScriptedTouchDriver;
using tvn::gui::CollisionNode;
using tvn::gui::TouchRecord;
using Lines = std::vector<std::string>;

// A 200 x 200 hit area at the origin of a widget with a manager (centre
// 100, 100), with a recording listener.
struct TouchScene {
    ComponentScene scene;
    CollisionNode node{scene.widget.get(), nullptr};
    CollisionEventRecorder events;
    ScriptedTouchDriver touch{node};

    TouchScene()
    {
        node.setSize(200.0f, 200.0f);
        node.addListener(&events);
    }
    void setClickBeforeRelease(bool on) { scene.manager->setNodeOptionA(on); }
};

struct GestureCase {
    const char* name;
    std::function<void(TouchScene&)> setUp;
    std::function<void(ScriptedTouchDriver&)> gesture;
    Lines expected;
};

TEST(CollisionNodeEvents, GesturesReportTheirSequences)
{
    const auto none = [](TouchScene&) {};
    const auto clickBeforeRelease = [](TouchScene& s) { s.setClickBeforeRelease(true); };
    const std::vector<GestureCase> cases = {
        {"tap", none, [](ScriptedTouchDriver& t) { t.tap(); }, {"onDown", "onMove", "onPress", "onClicked", "onEnd"}},
        {"tap, click before release",
         clickBeforeRelease,
         [](ScriptedTouchDriver& t) { t.tap(); },
         {"onDown", "onMove", "onPress", "onClicked", "onUp", "onEnd"}},
        {"long press: once, no press after it, the release still clicks",
         [](TouchScene& s) { s.node.setLongPressTime(2.0f * ScriptedTouchDriver::kStep); },
         [](ScriptedTouchDriver& t) {
             t.press();
             t.hold(4.0f * ScriptedTouchDriver::kStep);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onLongPressed", "onMove", "onMove", "onClicked", "onEnd"}},
        {"move cancel: strayed 51 pixels and back, no click",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) {
             t.press();
             t.moveBy(51, 0);
             t.moveBy(-51, 0);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onPress"}},
        {"move cancel: exactly 50 pixels still clicks",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) {
             t.press();
             t.moveBy(0, -50);
             t.moveBy(0, 50);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onClicked", "onEnd"}},
        {"flick right: the click, then the flick",
         none,
         [](ScriptedTouchDriver& t) { t.flick(90, 0); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onClicked", "onEnd", "onFlick 3", "onFlickSpeed"}},
        {"flick with the flick option: no click",
         [](TouchScene& s) { s.node.setFlickOption(true); },
         [](ScriptedTouchDriver& t) { t.flick(0, 90); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onFlick 1", "onFlickSpeed"}},
        {"flick with move cancel: no click",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) { t.flick(0, -90); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onFlick 2", "onFlickSpeed"}},
        {"slide out, then the release outside adds nothing",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             t.slideOut();
             t.releaseOutside();
         },
         {"onDown", "onOut", "onEnd"}},
        {"released off the area at once",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             t.releaseOutside();
         },
         {"onDown", "onOut", "onEnd"}},
        {"release of a finger pressed elsewhere",
         none,
         [](ScriptedTouchDriver& t) {
             t.slideIn();
             t.release();
         },
         {"onIn", "onUp", "onEnd"}},
        {"release of a finger pressed elsewhere, click before release",
         clickBeforeRelease,
         [](ScriptedTouchDriver& t) {
             t.slideIn();
             t.release();
         },
         {"onIn", "onEnd"}},
        {"a finger pressed elsewhere passes over",
         none,
         [](ScriptedTouchDriver& t) {
             t.slideIn();
             t.moveBy(5, 0);
             t.slideOut();
         },
         {"onIn", "onOver", "onLeave", "onEnd"}},
        {"press on hover: the finger that comes over presses",
         [](TouchScene& s) { s.node.setPressOnHover(true); },
         [](ScriptedTouchDriver& t) {
             t.slideIn();
             t.release();
         },
         {"onIn", "onDown", "onClicked", "onEnd"}},
        {"hover: in, over, leave, no end",
         none,
         [](ScriptedTouchDriver& t) {
             t.hoverIn();
             t.hoverBy(3, 3);
             t.hoverOut();
         },
         {"onIn", "onOver", "onLeave"}},
        {"hover, then a press",
         none,
         [](ScriptedTouchDriver& t) {
             t.hoverIn();
             t.press();
             t.release();
         },
         {"onIn", "onDown", "onClicked", "onEnd"}},
        {"cancel",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             t.cancel();
         },
         {"onDown", "onCancel", "onEnd"}},
        {"cancel that does not end the touch",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             t.cancel(false);
             t.release();
         },
         {"onDown", "onCancel"}},
        {"touch filter: a touch of the second device class is ignored",
         [](TouchScene& s) { s.node.setTouchFilter(true); },
         [](ScriptedTouchDriver& t) {
             t.press(0x4);
             t.release();
             t.press(0x8);
             t.release();
             t.press(0x1);
             t.release();
         },
         {"onDown", "onClicked", "onEnd"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TouchScene s;
        c.setUp(s);
        c.gesture(s.touch);
        EXPECT_EQ(s.events.names(), c.expected);
        for (const CollisionNode* node : s.events.nodes) {
            EXPECT_EQ(node, &s.node);
        }
        EXPECT_EQ(s.node.getTouch(), nullptr) << "every gesture ends with the touch gone";
    }
}

TEST(CollisionNodeEvents, EventsCarryTheTouchPoints)
{
    TouchScene s;
    s.touch.pressAt(40, 60);
    s.touch.moveBy(10, -5);
    s.touch.release();
    EXPECT_EQ(s.events.lines, (Lines{"onDown 40,60", "onMove 50,55", "onPress 50,55", "onClicked 50,55", "onEnd"}));
}

TEST(CollisionNodeEvents, LongPressTimeIsTheManagersUnlessItsOwn)
{
    TouchScene s;
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 2.0f);
    s.scene.manager->setLongPressTime(0.5f);
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 0.5f);

    s.touch.press();
    s.touch.hold(0.45f);
    EXPECT_FALSE(s.node.hasLongPressFired());
    EXPECT_NEAR(s.node.getHoldTime(), 0.45f, 1e-4f);
    s.touch.hold(0.1f);
    EXPECT_TRUE(s.node.hasLongPressFired());
    s.touch.release();
    EXPECT_FLOAT_EQ(s.node.getHoldTime(), 0.0f) << "no press, no hold time";

    s.node.setLongPressTime(0.25f);
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 0.25f);
}

TEST(CollisionNodeEvents, FlickReportsItsSpeedAndTheTouchDuringTheRelease)
{
    TouchScene s;
    struct TouchReader : dravel::test::CollisionEventRecorder {
        void onEnd(CollisionNode* node) override
        {
            ASSERT_NE(node->getTouch(), nullptr) << "the record is there while the release is told";
            endX = node->getTouch()->x;
        }
        std::int32_t endX = 0;
    } reader;
    s.node.addListener(&reader);
    s.touch.flick(90, 0);
    // 90 pixels in three updates of a sixtieth of a second.
    EXPECT_NEAR(s.events.flickSpeed, 1800.0f, 1.0f);
    EXPECT_EQ(reader.endX, 190);
}

TEST(CollisionNodeEvents, ScrollViewsReadTheCurrentTouch)
{
    TouchScene s;
    // Nothing without a touch.
    EXPECT_EQ(s.node.getMoveSpeed(), 0.0f);
    EXPECT_EQ(s.node.getFlickSpeed(), 0.0f);
    EXPECT_EQ(s.node.getMoveDirection(), (TouchRecord::Vector{0.0f, 0.0f}));

    struct Reader : CollisionEventRecorder {
        void onMove(CollisionNode* node, std::int32_t /*x*/, std::int32_t /*y*/) override
        {
            moves.push_back({node->getMoveSpeed(), node->getHorizontalSpeed(), node->getVerticalSpeed(),
                             node->getMoveDirection()[0], node->getMoveDirection()[1]});
        }
        void onEnd(CollisionNode* node) override
        {
            flickVector = node->getFlickVector();
            flickSpeed = node->getFlickSpeed();
        }
        std::vector<std::array<float, 5>> moves;
        TouchRecord::Vector flickVector{};
    } reader;
    s.node.addListener(&reader);
    s.touch.pressAt(20, 20);
    s.touch.moveBy(30, 40);
    s.touch.moveBy(0, 10);
    s.touch.release();
    ASSERT_EQ(reader.moves.size(), 2u);
    // Each update's distance, its parts along the axes and its direction.
    EXPECT_EQ(reader.moves[0], (std::array<float, 5>{50.0f, 30.0f, 40.0f, 0.6f, 0.8f}));
    EXPECT_EQ(reader.moves[1], (std::array<float, 5>{10.0f, 0.0f, 10.0f, 0.0f, 1.0f}));
    // At the release: the direction and speed over the last three updates
    // (30, 50 in three sixtieths of a second).
    EXPECT_NEAR(reader.flickVector[0], 0.5145f, 1e-3f);
    EXPECT_NEAR(reader.flickVector[1], 0.8575f, 1e-3f);
    EXPECT_NEAR(reader.flickSpeed, std::sqrt(30.0f * 30.0f + 50.0f * 50.0f) * 20.0f, 0.5f);
    EXPECT_EQ(s.node.getFlickSpeed(), 0.0f) << "gone with the touch";

    // Kept as set, for the touch layer's routing.
    s.node.setScrollSurface(true, false);
    EXPECT_EQ(s.node.getScrollSurface(), (std::array<bool, 2>{true, false}));

    // The touch manager keeps the frame's wheel amount until the frame ends,
    // and the input word as given.
    tvn::gui::GuiTouchManager& touches = *s.scene.manager->getTouchManager();
    touches.setWheel(-1.5f);
    touches.setInputWord(0x2000);
    EXPECT_EQ(touches.getWheel(), -1.5f);
    touches.endFrame();
    EXPECT_EQ(touches.getWheel(), 0.0f);
    EXPECT_EQ(touches.getInputWord(), 0x2000u);
}

TEST(CollisionNodeEvents, ClickAndLongPressLandOnTheIntegerCentre)
{
    ComponentScene scene;
    CollisionNode node(scene.widget.get(), nullptr);
    CollisionEventRecorder events;
    node.addListener(&events);
    node.setPosition(10.0f, 20.0f);
    node.setSize(31.0f, 41.0f);

    node.click();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onClicked 25,40", "onEnd"})) << "the own rectangle, truncated";
    EXPECT_EQ(node.getTouch(), nullptr);

    events.clear();
    scene.manager->setNodeOptionA(true);
    node.longPressAtCenter();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onLongPressed 25,40"}));
    EXPECT_EQ(node.getTouch(), nullptr);

    events.clear();
    node.click();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onClicked 25,40", "onUp 25,40", "onEnd"}));

    // Once the update pass has placed the area, its screen rectangle counts.
    node.updateRecursive(0.0f, true);
    const tvn::gui::IGuiNode::Rect screen = node.getScreenBounds();
    const std::int32_t cx = static_cast<std::int32_t>((screen[0] + screen[2]) * 0.5f);
    const std::int32_t cy = static_cast<std::int32_t>((screen[1] + screen[3]) * 0.5f);
    EXPECT_EQ(node.getHitCenter(), (std::array<std::int32_t, 2>{cx, cy}));
    node.setScale(3.0f, 3.0f);
    node.updateRecursive(0.0f, true);
    const std::array<std::int32_t, 2> scaled = node.getHitCenter();
    EXPECT_NE(scaled, (std::array<std::int32_t, 2>{cx, cy})) << "the scale moves the screen rectangle";
    events.clear();
    node.click();
    EXPECT_EQ(events.lines.front(), "onDown " + std::to_string(scaled[0]) + "," + std::to_string(scaled[1]));
}

TEST(CollisionNodeEvents, ReleaseAtCentreAndTheLeaveOfTheCurrentTouch)
{
    TouchScene s;
    s.touch.pressAt(150, 150);
    s.node.releaseAtCenter();
    EXPECT_EQ(s.events.lines, (Lines{"onDown 150,150", "onClicked 100,100", "onEnd"}));

    s.events.clear();
    s.touch.pressAt(30, 40);
    EXPECT_TRUE(s.node.isPressed());
    s.node.touchUp(nullptr, 3);
    EXPECT_EQ(s.events.lines, (Lines{"onDown 30,40", "onLeave 30,40", "onEnd"}));
    EXPECT_EQ(s.node.getTouchUpFlag(), 3);
    EXPECT_FALSE(s.node.isPressed());

    s.events.clear();
    s.node.touchUp(nullptr, 0);
    EXPECT_TRUE(s.events.lines.empty()) << "no touch, nothing to leave";
    s.touch.hoverIn();
    const tvn::gui::GuiTouch at{0, 7.0f, 9.0f};
    s.node.touchUp(&at, 0);
    EXPECT_EQ(s.events.lines, (Lines{"onIn 100,100", "onLeave 7,9"})) << "a hover is not down: no end";
}

TEST(CollisionNodeEvents, FocusEntryIsMarkedAndAPointerEntryClearsIt)
{
    TouchScene s;
    s.node.enterByFocus();
    EXPECT_TRUE(s.node.isEnteredByFocus());
    s.node.leaveByFocus();
    EXPECT_EQ(s.events.lines, (Lines{"onIn 100,100", "onLeave 100,100"}));
    s.touch.hoverIn();
    EXPECT_FALSE(s.node.isEnteredByFocus());
}

TEST(CollisionNodeEvents, ALinkedAreaTakesTheDownTouchOver)
{
    ComponentScene scene;
    CollisionNode left(scene.widget.get(), nullptr);
    CollisionNode right(scene.widget.get(), nullptr);
    left.setSize(100.0f, 100.0f);
    right.setPosition(100.0f, 0.0f);
    right.setSize(100.0f, 100.0f);
    CollisionEventRecorder leftEvents;
    CollisionEventRecorder rightEvents;
    left.addListener(&leftEvents);
    right.addListener(&rightEvents);
    right.setLink(&left);
    right.setLink(&right);
    EXPECT_EQ(right.getLink(), nullptr) << "an area is not its own link";
    right.setLink(&left);

    left.press(50, 50);
    right.move(150, 50, ScriptedTouchDriver::kStep);
    EXPECT_EQ(leftEvents.lines, (Lines{"onDown 50,50", "onOut 50,50", "onEnd"}));
    EXPECT_EQ(rightEvents.lines, (Lines{"onIn 150,50"}));
    EXPECT_FALSE(left.isPressed());

    // The link without a touch gives nothing up.
    leftEvents.clear();
    right.cancelTouch(false);
    right.hover(150, 50, ScriptedTouchDriver::kStep);
    EXPECT_TRUE(leftEvents.lines.empty());
}

// A track giving its press to a knob from inside its onDown: the knob is
// pressed by the same touch and the track starts nothing.
class HandOver : public tvn::gui::IGuiCollisionBehavior {
public:
    explicit HandOver(CollisionNode& taker) : taker_(taker) {}
    void onDown(CollisionNode* node, std::int32_t, std::int32_t) override
    {
        deviceClass = node->getDeviceClass();
        taker_.copyTouchFrom(*node);
        node->setNoPress();
    }
    std::int32_t deviceClass = -1;

private:
    CollisionNode& taker_;
};

// Records whether the area said it was leaving while it ended the touch.
class EndWatch : public tvn::gui::IGuiCollisionBehavior {
public:
    void onEnd(CollisionNode* node) override { leavingAtEnd.push_back(node->isLeaving()); }
    std::vector<bool> leavingAtEnd;
};

TEST(CollisionNodeEvents, AHandedOverTouchPressesTheTakerAndNotTheGiver)
{
    ComponentScene scene;
    CollisionNode track(scene.widget.get(), nullptr);
    CollisionNode knob(scene.widget.get(), nullptr);
    track.setSize(200.0f, 20.0f);
    knob.setSize(200.0f, 20.0f);
    CollisionEventRecorder trackEvents;
    CollisionEventRecorder knobEvents;
    HandOver handOver(knob);
    track.addListener(&handOver);
    track.addListener(&trackEvents);
    knob.addListener(&knobEvents);

    track.press(40, 10, 0x2);
    EXPECT_EQ(handOver.deviceClass, 1);
    EXPECT_EQ(trackEvents.lines, (Lines{"onDown 40,10"}));
    EXPECT_FALSE(track.isPressed());
    EXPECT_EQ(track.getDeviceClass(), 0) << "no touch left on the giver";
    ASSERT_TRUE(knob.isPressed());
    EXPECT_EQ(knob.getDeviceClass(), 1);
    knob.move(60, 10, ScriptedTouchDriver::kStep);
    knob.release(60, 10, ScriptedTouchDriver::kStep);
    EXPECT_EQ(knobEvents.lines, (Lines{"onDown 40,10", "onMove 60,10", "onPress 60,10", "onClicked 60,10", "onEnd"}));

    // The mark lasts one press: the next press on the track is its own.
    track.removeListener(&handOver);
    track.press(40, 10, 0x8);
    EXPECT_TRUE(track.isPressed());
    EXPECT_EQ(track.getDeviceClass(), 2);
    track.cancelTouch();
    track.press(40, 10);
    EXPECT_EQ(track.getDeviceClass(), 0) << "no device bits";
}

TEST(CollisionNodeEvents, TheEndOfALeaveIsMarkedAsLeaving)
{
    TouchScene s;
    EndWatch watch;
    s.node.addListener(&watch);
    s.touch.tap();
    s.touch.press();
    s.node.touchUp(nullptr, 0);
    EXPECT_EQ(watch.leavingAtEnd, (std::vector<bool>{false, true}));
    EXPECT_FALSE(s.node.isLeaving());
}

TEST(CollisionNodeEvents, HeldKeyIsTimedByTheUpdatePass)
{
    TouchScene s;
    s.touch.holdKey(0.25f);
    EXPECT_FLOAT_EQ(s.node.getHoldTime(), 0.0f) << "no key held";
    s.node.setKeyHeld(true);
    s.touch.holdKey(0.25f);
    EXPECT_NEAR(s.node.getHoldTime(), 0.25f, 1e-4f);
    s.node.setHoldTime(0.0f);
    s.node.setKeyHeld(false);
    s.touch.holdKey(0.25f);
    EXPECT_FLOAT_EQ(s.node.getHoldTime(), 0.0f);
}

TEST(CollisionNodeEvents, ListenerRemovedDuringACallKeepsTheWalkWhole)
{
    TouchScene s;
    struct Remover : CollisionEventRecorder {
        std::function<void()> onDownDo;
        void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override
        {
            CollisionEventRecorder::onDown(node, x, y);
            if (onDownDo) {
                onDownDo();
            }
        }
    };
    Remover first;
    CollisionEventRecorder second;
    CollisionEventRecorder third;
    s.node.removeListener(&s.events);
    s.node.addListener(&first);
    s.node.addListener(&second);
    s.node.addListener(&second);
    s.node.addListener(&third);
    EXPECT_EQ(s.node.getListeners().size(), 3u) << "a listener is held once";
    // The first takes itself and the second off while it is told.
    first.onDownDo = [&] {
        s.node.removeListener(&first);
        s.node.removeListener(&second);
    };

    s.touch.tap();
    EXPECT_EQ(first.names(), (Lines{"onDown"}));
    EXPECT_EQ(second.names(), (Lines{"onDown"})) << "the walk that was under way still reaches it";
    EXPECT_EQ(third.names(), (Lines{"onDown", "onMove", "onPress", "onClicked", "onEnd"}));
    EXPECT_EQ(s.node.getListeners(), (std::vector<tvn::gui::IGuiCollisionBehavior*>{&third}));
}

TEST(CollisionNodeEvents, ListenerCancellingDuringAMoveStopsThePress)
{
    TouchScene s;
    struct Canceller : CollisionEventRecorder {
        void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override
        {
            CollisionEventRecorder::onMove(node, x, y);
            node->cancelTouch();
        }
    } canceller;
    s.node.addListener(&canceller);
    s.touch.tap();
    EXPECT_EQ(s.events.names(), (Lines{"onDown", "onMove", "onCancel", "onEnd"}));
}

// The state value list items pass on: 0 idle, 1 pressed here, 2 entered by
// a touch or pointer from elsewhere.
TEST(CollisionNodeEvents, StateValueFollowsTheTouch)
{
    TouchScene s;
    EXPECT_EQ(s.node.getStateValue(), 0);
    s.node.press(100, 100);
    EXPECT_EQ(s.node.getStateValue(), 1);
    s.node.release(100, 100);
    EXPECT_EQ(s.node.getStateValue(), 0);
    s.node.hover(100, 100, 0.1f);
    EXPECT_EQ(s.node.getStateValue(), 2);
    s.node.hover(500, 500, 0.1f);
    EXPECT_EQ(s.node.getStateValue(), 0);
}

TEST(CollisionNodeEvents, CloneKeepsTheSettingsButNotListenersOrTouch)
{
    TouchScene s;
    s.node.setPriority(-3);
    s.node.setShortcutBits(0x80000000u);
    s.node.setBackKey(true);
    s.node.setMoveCancel(true);
    s.node.setLongPressTime(0.75f);
    s.node.setLongPressSwallowsClick(true);
    s.node.setPassThrough(true);
    s.touch.press();
    std::unique_ptr<tvn::gui::GuiNode> copy(s.node.clone(nullptr));
    CollisionNode& clone = *copy->asCollisionNode();
    EXPECT_EQ(clone.getPriority(), -3);
    EXPECT_EQ(clone.getShortcutBits(), 0x80000000u);
    EXPECT_TRUE(clone.isBackKey());
    EXPECT_FLOAT_EQ(clone.getLongPressTime(), 0.75f);
    EXPECT_TRUE(clone.isLongPressSwallowsClick());
    EXPECT_TRUE(clone.isPassThrough());
    EXPECT_TRUE(clone.getListeners().empty());
    EXPECT_EQ(clone.getTouch(), nullptr);

    // Move cancel came along: a press that strays is no click.
    CollisionEventRecorder events;
    clone.addListener(&events);
    ScriptedTouchDriver touch(clone);
    touch.press();
    touch.moveBy(60, 0);
    touch.moveBy(-60, 0);
    touch.release();
    EXPECT_EQ(events.names(), (Lines{"onDown", "onMove", "onPress", "onMove", "onPress"}));
}

TEST(CollisionNodeEvents, IgnoringTheParentsDisabledBitKeepsTheAreaEnabled)
{
    tvn::gui::GuiNode parent;
    auto* node = new CollisionNode(nullptr, &parent);
    parent.appendChild(node, false);
    parent.setEnabled(false);
    EXPECT_FALSE(node->isEnabled());
    node->setIgnoreParentDisabled(true);
    EXPECT_TRUE(node->isEnabled());
}

struct FlickCase {
    std::int32_t dx;
    std::int32_t dy;
    float seconds;
    std::int32_t expected;
};

TEST(TouchRecord, FlickDirectionCodes)
{
    const std::vector<FlickCase> cases = {
        {100, 0, 0.05f, TouchRecord::kFlickRight},
        {-100, 0, 0.05f, TouchRecord::kFlickLeft},
        {0, 100, 0.05f, TouchRecord::kFlickDown},
        {0, -100, 0.05f, TouchRecord::kFlickUp},
        {60, -80, 0.05f, TouchRecord::kFlickUp},
        {100, 100, 0.05f, TouchRecord::kFlickDown}, // a tie goes vertical
        {-70, 70, 0.05f, TouchRecord::kFlickDown},
        {40, 0, 0.05f, TouchRecord::kFlickNone},    // 800 px/s, below the threshold
        {125, 0, 0.125f, TouchRecord::kFlickRight}, // exactly the threshold
        {124, 0, 0.125f, TouchRecord::kFlickNone},
        {600, 0, 0.51f, TouchRecord::kFlickNone}, // older than half a second
        {0, 0, 0.05f, TouchRecord::kFlickNone},
    };
    for (const FlickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + " in " + std::to_string(c.seconds));
        TouchRecord record;
        record.begin(10, 10, 0, true);
        record.advance(10 + c.dx, 10 + c.dy, c.seconds);
        EXPECT_EQ(record.getFlickDirection(1000.0f), c.expected);
    }
}

TEST(TouchRecord, SpeedCoversTheLastThreeUpdates)
{
    TouchRecord record;
    record.begin(0, 0, 0x2, true);
    record.advance(0, 0, 1.0f);
    record.advance(30, 40, 1.0f);
    EXPECT_FLOAT_EQ(record.speed, 25.0f) << "50 pixels over both updates";
    EXPECT_FLOAT_EQ(record.frameDistance, 50.0f);
    EXPECT_FLOAT_EQ(record.flickVector[0], 0.6f);
    EXPECT_FLOAT_EQ(record.flickVector[1], 0.8f);
    record.advance(30, 40, 1.0f);
    record.advance(30, 40, 1.0f);
    EXPECT_FLOAT_EQ(record.speed, 50.0f / 3.0f) << "the window still reaches the move";
    record.advance(30, 40, 1.0f);
    EXPECT_FLOAT_EQ(record.speed, 0.0f) << "the move has left the window";
    EXPECT_EQ(record.flickVector, (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(record.startX, 0);
    EXPECT_EQ(record.deviceBits, 0x2u);
}

} // namespace
