// The collision node's touch state machine: the sequences a listener sees
// for each gesture, what listeners read of the touch, the event switch, the
// partner hand-over, and listeners that change the list while they are told.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../component/ComponentSceneSupport.h"
#include "ScriptedTouchDriver.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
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
    // Declaration order matters: the node is built from the scene's widget and the driver is bound
    // to the node, so each member needs the ones above it to exist already.
    ComponentScene scene;
    CollisionNode node{scene.widget.get(), nullptr};
    CollisionEventRecorder events;
    ScriptedTouchDriver touch{node};

    TouchScene()
    {
        node.setSize(200.0f, 200.0f);
        // The recorder is handed over by address and stays a member of the scene, so it has to
        // live as long as gestures are being played on the node.
        node.addListener(&events);
    }
    // The option sits on the manager, not on the node. With it on, a tap reports onClicked, then
    // onUp, then onEnd, while the release of a finger that was pressed elsewhere loses its onUp
    // and reports just onEnd.
    void setClickBeforeRelease(bool on) { scene.manager->setNodeOptionA(on); }
};

// One row of the gesture table. `setUp` changes the node or its manager before any touch arrives,
// `gesture` plays the finger, and `expected` holds event names without coordinates, since the
// points are checked by separate tests.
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
    // The rows follow one pattern: a press reports onDown, each update with the finger held adds
    // onMove and usually onPress, and the release adds the closing events. A tap holds for an
    // update between press and release, which is why its list has an onMove and onPress that a
    // bare press and release lacks.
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
             // Four updates against a limit of two. The first gives onMove and onPress, the second
             // onMove and onLongPressed, and the third and fourth give onMove alone, because
             // onPress stays silent once the long press has fired. The release still adds
             // onClicked and onEnd.
             t.hold(4.0f * ScriptedTouchDriver::kStep);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onLongPressed", "onMove", "onMove", "onClicked", "onEnd"}},
        {"move cancel: strayed 51 pixels and back, no click",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) {
             t.press();
             // Going past 50 pixels spoils the click for the rest of the touch. Coming back to the
             // starting point does not restore it, and the release then reports nothing at all,
             // not even onEnd.
             t.moveBy(51, 0);
             t.moveBy(-51, 0);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onPress"}},
        {"move cancel: exactly 50 pixels still clicks",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) {
             t.press();
             // The limit is exclusive: at a distance of exactly 50 the press is still good, so the
             // release reports onClicked and onEnd as usual.
             t.moveBy(0, -50);
             t.moveBy(0, 50);
             t.release();
         },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onClicked", "onEnd"}},
        {"flick right: the click, then the flick",
         none,
         [](ScriptedTouchDriver& t) { t.flick(90, 0); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onClicked", "onEnd", "onFlick 3", "onFlickAngle"}},
        {"flick with the flick option: no click",
         [](TouchScene& s) { s.node.setFlickOption(true); },
         [](ScriptedTouchDriver& t) { t.flick(0, 90); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onFlick 1", "onFlickAngle"}},
        {"flick with move cancel: no click",
         [](TouchScene& s) { s.node.setMoveCancel(true); },
         [](ScriptedTouchDriver& t) { t.flick(0, -90); },
         {"onDown", "onMove", "onPress", "onMove", "onPress", "onFlick 2", "onFlickAngle"}},
        {"slide out, then the release outside adds nothing",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             // Leaving the area while pressed closes the touch at once with onOut and onEnd. The
             // later release therefore finds no touch on this node and must not produce a second
             // onEnd.
             t.slideOut();
             t.releaseOutside();
         },
         {"onDown", "onOut", "onEnd"}},
        {"released off the area at once",
         none,
         [](ScriptedTouchDriver& t) {
             t.press();
             // Here the finger leaves and lifts in a single step, and the node still reports onOut
             // and onEnd in place of a click.
             t.releaseOutside();
         },
         {"onDown", "onOut", "onEnd"}},
        {"release of a finger pressed elsewhere",
         none,
         [](ScriptedTouchDriver& t) {
             // The finger was already down when it arrived, so the node reports onIn without
             // onDown. A release without a press of its own is told as onUp, never as onClicked.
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
             // A finger that is down and passes over ends with onLeave and onEnd. The hover row
             // further below reports the same onIn, onOver and onLeave, but without the onEnd.
             t.slideOut();
         },
         {"onIn", "onOver", "onLeave", "onEnd"}},
        {"press on hover: the finger that comes over presses",
         [](TouchScene& s) { s.node.setPressOnHover(true); },
         [](ScriptedTouchDriver& t) {
             // With press on hover the arriving finger counts as pressed here, so onDown follows
             // onIn and the release becomes a real click where it would otherwise be onUp.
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
        {"hover, a rest, then a press replaces the hover touch",
         none,
         [](ScriptedTouchDriver& t) {
             t.hoverIn();
             t.hoverRest();
             // The press takes over from the hover without an onLeave in between. Listeners that
             // pair onIn with onLeave have to cope with onDown arriving first.
             t.press();
             t.release();
         },
         {"onIn", "onOver", "onDown", "onClicked", "onEnd"}},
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
             // Passing false leaves out the onEnd that a plain cancel reports after onCancel. The
             // release that follows adds nothing, so the press is over in both variants.
             t.cancel(false);
             t.release();
         },
         {"onDown", "onCancel"}},
        {"touch filter: a touch of the second device class is ignored",
         [](TouchScene& s) { s.node.setTouchFilter(true); },
         [](ScriptedTouchDriver& t) {
             // The presses with 0x4 and 0x8 leave no trace in the log, not even a cancel. The
             // three expected events all come from the last press, made with 0x1.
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
        // A fresh scene for each row keeps options, listeners and touch state from leaking into
        // the next one. The setup has to run before the gesture, because the options must be in
        // place when the press arrives.
        TouchScene s;
        c.setUp(s);
        c.gesture(s.touch);
        EXPECT_EQ(s.events.names(), c.expected);
        // Listeners can be shared between nodes, so the node passed along with each event has to
        // be the one that was touched.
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
    // The press at 40,60 plus the step of 10,-5 gives 50,55. The release reports the last point
    // the finger reached, not the point of the press, and onEnd carries no point.
    s.touch.moveBy(10, -5);
    s.touch.release();
    EXPECT_EQ(s.events.lines, (Lines{"onDown 40,60", "onMove 50,55", "onPress 50,55", "onClicked 50,55", "onEnd"}));
}

TEST(CollisionNodeEvents, LongPressTimeIsTheManagersUnlessItsOwn)
{
    TouchScene s;
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 2.0f);
    // The change is made after the node was built and still shows up, so the node asks its manager
    // for the limit and does not keep a copy from its construction.
    s.scene.manager->setLongPressTime(0.5f);
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 0.5f);

    s.touch.press();
    // The hold time adds up over updates: 0.45 seconds stays under the limit of 0.5, and the
    // further 0.1 brings it to about 0.55 and fires. The sum of many float steps is why the check
    // allows a small tolerance.
    s.touch.hold(0.45f);
    EXPECT_FALSE(s.node.hasLongPressFired());
    EXPECT_NEAR(s.node.getHoldTime(), 0.45f, 1e-4f);
    s.touch.hold(0.1f);
    EXPECT_TRUE(s.node.hasLongPressFired());
    s.touch.release();
    EXPECT_FLOAT_EQ(s.node.getHoldTime(), 0.0f) << "no press, no hold time";

    // The node's own value now wins over the 0.5 still set on the manager.
    s.node.setLongPressTime(0.25f);
    EXPECT_FLOAT_EQ(s.node.getEffectiveLongPressTime(), 0.25f);
}

TEST(CollisionNodeEvents, FlickReportsItsAngleAndTheTouchDuringTheRelease)
{
    TouchScene s;
    // The touch record exists only until the release has been told, so the values must be read
    // inside the callback. Reading them after the gesture would find no touch and a speed of zero.
    struct TouchReader : dravel::test::CollisionEventRecorder {
        void onEnd(CollisionNode* node) override
        {
            ASSERT_NE(node->getTouch(), nullptr) << "the record is there while the release is told";
            endX = node->getTouch()->x;
            speed = node->getSpeed();
        }
        std::int32_t endX = 0;
        float speed = 0.0f;
    } reader;
    s.node.addListener(&reader);
    s.touch.flick(90, 0);
    EXPECT_FLOAT_EQ(s.events.flickAngle, 90.0f) << "right";
    // 90 pixels over the last three updates of a sixtieth of a second.
    EXPECT_NEAR(reader.speed, 1800.0f, 1.0f);
    EXPECT_EQ(reader.endX, 190);

    TouchScene up;
    // A second scene keeps the first flick out of this one. Together the two give the scale of the
    // angle: 0 is up and 90 is right, while y itself grows downwards.
    up.touch.flick(0, -90);
    EXPECT_FLOAT_EQ(up.events.flickAngle, 0.0f);
}

TEST(CollisionNodeEvents, ScrollViewsReadTheCurrentTouch)
{
    TouchScene s;
    // Nothing without a touch.
    EXPECT_EQ(s.node.getFrameDistance(), 0.0f);
    EXPECT_EQ(s.node.getSpeed(), 0.0f);
    EXPECT_EQ(s.node.getFrameDirection(), (TouchRecord::Vector{0.0f, 0.0f}));
    EXPECT_FALSE(s.node.isDragged());

    // Takes its samples inside onMove, because the per-update values describe the current update
    // alone and are lost when the next one arrives.
    struct Reader : CollisionEventRecorder {
        void onMove(CollisionNode* node, std::int32_t /*x*/, std::int32_t /*y*/) override
        {
            moves.push_back({node->getFrameDistance(), node->getFrameDx(), node->getFrameDy(),
                             node->getFrameDirection()[0], node->getFrameDirection()[1]});
            dragged.push_back(node->isDragged());
        }
        std::vector<std::array<float, 5>> moves;
        std::vector<bool> dragged;
    } reader;
    s.node.addListener(&reader);
    s.touch.pressAt(20, 20);
    // A step of 12 by 16 has the length 20, and dividing by it gives the direction 0.6, 0.8. The
    // next step, 0 by 10, is measured from the previous point and not from the press.
    s.touch.moveBy(12, 16);
    s.touch.moveBy(0, 10);
    s.touch.release();
    // An assertion rather than an expectation: with fewer than two moves recorded, the indexing
    // below would read past the end of the vector.
    ASSERT_EQ(reader.moves.size(), 2u);
    // Each update's distance, its parts along the axes and its direction.
    EXPECT_EQ(reader.moves[0], (std::array<float, 5>{20.0f, 12.0f, 16.0f, 0.6f, 0.8f}));
    EXPECT_EQ(reader.moves[1], (std::array<float, 5>{10.0f, 0.0f, 10.0f, 0.0f, 1.0f}));
    // The drag threshold is 20 pixels, strictly.
    EXPECT_EQ(reader.dragged, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.node.getSpeed(), 0.0f) << "gone with the touch";
}

TEST(CollisionNodeEvents, ClickAndLongPressLandOnTheIntegerCentre)
{
    ComponentScene scene;
    CollisionNode node(scene.widget.get(), nullptr);
    CollisionEventRecorder events;
    node.addListener(&events);
    node.setPosition(10.0f, 20.0f);
    // The odd sizes put the centre between pixels: 10 + 15.5 = 25.5 and 20 + 20.5 = 40.5, which
    // are cut to 25 and 40, not rounded up.
    node.setSize(31.0f, 41.0f);

    node.click();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onClicked 25,40", "onEnd"})) << "the own rectangle, truncated";
    EXPECT_EQ(node.getTouch(), nullptr);

    events.clear();
    scene.manager->setNodeOptionA(true);
    // A long press made by call stops after onLongPressed. It reports neither a click nor an
    // onEnd, and the manager's option, now on, does not add an onUp to it.
    node.longPress();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onLongPressed 25,40"}));

    events.clear();
    node.click();
    EXPECT_EQ(events.lines, (Lines{"onDown 25,40", "onClicked 25,40", "onUp 25,40", "onEnd"}));
    // The cursor point shares the centred x but not the y: 20 + 41 / 3 is about 33.67, cut to 33.
    EXPECT_EQ(node.getCursorPoint(), (std::array<std::int32_t, 2>{25, 33})) << "a third down";
}

// The event switch: each code's events, and whether the node is reset.
TEST(CollisionNodeEvents, EventSwitchCodes)
{
    // `expected` holds full lines with their points. `pressedAfter` tells whether the code left
    // the press standing, which the events alone do not show: None and the unknown code 11 both
    // report nothing, yet None drops the press and 11 keeps it.
    struct EventCase {
        CollisionNode::Event code;
        Lines expected;
        bool pressedAfter;
    };
    // Among the named codes listed here, Hold alone leaves the node pressed. Over reports a single
    // event without an onEnd and still resets the press.
    const std::vector<EventCase> cases = {
        {CollisionNode::Event::None, {}, false},
        {CollisionNode::Event::Hold, {"onMove 30,40", "onPress 30,40"}, true},
        {CollisionNode::Event::Click, {"onClicked 30,40", "onEnd"}, false},
        {CollisionNode::Event::Out, {"onOut 30,40", "onEnd"}, false},
        {CollisionNode::Event::Over, {"onOver 30,40"}, false},
        {CollisionNode::Event::Up, {"onUp 30,40", "onEnd"}, false},
        {CollisionNode::Event::Leave, {"onLeave 30,40", "onEnd"}, false},
        {CollisionNode::Event::Cancel, {"onCancel", "onEnd"}, false},
        {CollisionNode::Event::CancelOnly, {"onCancel"}, false},
        {static_cast<CollisionNode::Event>(11), {}, true},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        TouchScene s;
        s.touch.pressAt(30, 40);
        // Clearing the log drops the onDown of the press, so what remains comes from the code
        // under test.
        s.events.clear();
        s.node.handleEvent(c.code, s.node.getTouch());
        EXPECT_EQ(s.events.lines, c.expected);
        EXPECT_EQ(s.node.isPressed(), c.pressedAfter);
    }
    // Without a touch, Cancel and CancelOnly do nothing.
    TouchScene idle;
    idle.node.handleEvent(CollisionNode::Event::Cancel, nullptr);
    idle.node.handleEvent(CollisionNode::Event::CancelOnly, nullptr);
    EXPECT_TRUE(idle.events.lines.empty());
}

TEST(CollisionNodeEvents, RequestsAndTheFocusCursorEnterWithFlagOne)
{
    TouchScene s;
    s.node.enter(nullptr, 1);
    EXPECT_TRUE(s.node.isEnteredByFocus());
    EXPECT_TRUE(s.node.isEntered());
    // Leaving by call without a touch reports onLeave without an onEnd, like a hover that moves
    // away.
    s.node.leave(nullptr, 0);
    EXPECT_FALSE(s.node.isEntered());
    // Without a touch the point is the node's Center property.
    EXPECT_EQ(s.events.lines, (Lines{"onIn 0,0", "onLeave 0,0"}));
    // The focus mark belongs to the latest entry. A later entry by touch has to replace it, or the
    // node would go on looking focused.
    s.touch.hoverIn();
    EXPECT_FALSE(s.node.isEnteredByFocus()) << "a touch entry has flag 0";
}

TEST(CollisionNodeEvents, APartnerGivesItsHeldTouchUpToTheEnteredNode)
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
    // Linking a node to itself is refused and leaves the link empty; otherwise entering the node
    // would make it give up its own touch.
    right.setPartner(&right);
    EXPECT_EQ(right.getLink(), nullptr) << "a node is not its own partner";
    // The link is set on the right node alone. That is enough for this direction, since the node
    // being entered is the one that looks up its partner.
    right.setPartner(&left);
    EXPECT_EQ(right.getLink(), &left);

    ScriptedTouchDriver leftTouch(left);
    leftTouch.pressAt(50, 50);
    leftTouch.hold(ScriptedTouchDriver::kStep);
    // The same finger, now over the right node, is handed to it.
    right.takeTouch(&leftTouch.record(), 1);
    right.handleEvent(CollisionNode::Event::Enter, &leftTouch.record());
    EXPECT_EQ(leftEvents.names(), (Lines{"onDown", "onMove", "onPress", "onOut", "onEnd"}));
    EXPECT_EQ(rightEvents.names(), (Lines{"onIn"}));
    EXPECT_FALSE(left.isPressed());
}

// A track giving its press to a knob from inside its onDown: the knob takes
// the touch and is pressed by it in its own update; the track starts nothing.
class HandOver : public tvn::gui::IGuiCollisionBehavior {
public:
    explicit HandOver(CollisionNode& taker) : taker_(taker) {}
    void onDown(CollisionNode* node, std::int32_t, std::int32_t) override
    {
        // The device is read and the touch copied while the giver still has its record. After the
        // press has been dealt with the giver answers 0 for its device, so reading it later would
        // lose the value.
        device = node->getInputDevice();
        taker_.copyTouchFrom(*node);
        // Without this the giver would go on with its own press, and both nodes would follow the
        // same finger.
        node->setNoPress();
    }
    // Starts at a value that no device in this test has, so a callback that never ran cannot pass
    // for one that did.
    std::int32_t device = -1;

private:
    // A borrowed reference: the taker has to outlive this listener for as long as the giver can
    // call it.
    CollisionNode& taker_;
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
    // The listener that hands the touch over is added ahead of the recorder. The recorder still
    // gets its onDown, so giving the press away does not cut short the round of calls under way.
    track.addListener(&handOver);
    track.addListener(&trackEvents);
    knob.addListener(&knobEvents);

    ScriptedTouchDriver finger(track);
    finger.pressAt(40, 10, 0x2);
    EXPECT_EQ(handOver.device, 1);
    EXPECT_EQ(trackEvents.lines, (Lines{"onDown 40,10"}));
    EXPECT_FALSE(track.isPressed());
    EXPECT_EQ(track.getInputDevice(), 0) << "no touch left on the giver";
    // The taker merely holds the touch at this point: it is assigned, not pressed, and has told
    // its listeners nothing.
    EXPECT_EQ(knob.getState(), CollisionNode::kStateAssigned);
    EXPECT_EQ(knob.getInputDevice(), 1);
    // The taker's own update turns the assigned touch into a press and reports onDown at the
    // copied point. Both areas have the same place and size, so 40,10 lies inside this one too.
    knob.updateRecursive(ScriptedTouchDriver::kStep, true);
    EXPECT_EQ(knobEvents.lines, (Lines{"onDown 40,10"}));
    EXPECT_TRUE(knob.isPressed());
}

TEST(CollisionNodeEvents, TheEndOfALeaveIsMarkedAsLeaving)
{
    // Reads the leaving flag inside onEnd, the one moment it tells a leave from a normal release.
    // Once the event has been handled the flag is down again.
    struct EndWatch : tvn::gui::IGuiCollisionBehavior {
        void onEnd(CollisionNode* node) override { leavingAtEnd.push_back(node->isLeaving()); }
        std::vector<bool> leavingAtEnd;
    };
    TouchScene s;
    EndWatch watch;
    s.node.addListener(&watch);
    s.touch.tap();
    s.touch.press();
    s.node.handleEvent(CollisionNode::Event::Leave, s.node.getTouch());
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
    // The time is set back by hand before the key is let go, so the final check sees just the time
    // added afterwards, which has to be none.
    s.node.setHoldTime(0.0f);
    s.node.setKeyHeld(false);
    s.touch.holdKey(0.25f);
    EXPECT_FLOAT_EQ(s.node.getHoldTime(), 0.0f);
}

TEST(CollisionNodeEvents, ListenerRemovedDuringACallKeepsTheWalkWhole)
{
    TouchScene s;
    // Records the call first and then runs the hook, so its own onDown is in the log even though
    // the hook takes it off the list.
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
    // Added twice on purpose: the listener is told once per event all the same, and a single
    // removal below is enough to silence it.
    s.node.addListener(&second);
    s.node.addListener(&third);
    // The first takes itself and the second off while it is told.
    first.onDownDo = [&] {
        s.node.removeListener(&first);
        s.node.removeListener(&second);
    };

    s.touch.tap();
    EXPECT_EQ(first.names(), (Lines{"onDown"}));
    EXPECT_EQ(second.names(), (Lines{"onDown"})) << "the walk that was under way still reaches it";
    EXPECT_EQ(third.names(), (Lines{"onDown", "onMove", "onPress", "onClicked", "onEnd"}));
}

TEST(CollisionNodeEvents, ListenerCancellingDuringAMoveStopsThePress)
{
    TouchScene s;
    // Cancels from inside onMove, which comes before onPress in the same update. The node has to
    // notice this on return: onCancel and onEnd follow, onPress is skipped, and the release at the
    // end of the tap adds nothing.
    struct Canceller : CollisionEventRecorder {
        void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override
        {
            CollisionEventRecorder::onMove(node, x, y);
            node->cancelPress();
        }
    } canceller;
    s.node.addListener(&canceller);
    s.touch.tap();
    EXPECT_EQ(s.events.names(), (Lines{"onDown", "onMove", "onCancel", "onEnd"}));
}

TEST(CollisionNodeEvents, StatesFollowTheTouch)
{
    TouchScene s;
    EXPECT_EQ(s.node.getState(), CollisionNode::kStateIdle);
    s.touch.pressAt(100, 100);
    EXPECT_EQ(s.node.getState(), CollisionNode::kStatePressed);
    s.touch.release();
    EXPECT_EQ(s.node.getState(), CollisionNode::kStateIdle);
    // Hovering reaches the entered state without passing through pressed, and leaving brings the
    // node back to idle, so the next touch starts clean.
    s.touch.hoverIn();
    EXPECT_EQ(s.node.getState(), CollisionNode::kStateEntered);
    s.touch.hoverOut();
    EXPECT_EQ(s.node.getState(), CollisionNode::kStateIdle);
}

TEST(CollisionNodeEvents, AnAutoClickNodeClicksATenthOfASecondAfterItsPress)
{
    TouchScene s;
    s.node.setAutoClick(true);
    s.touch.press();
    s.touch.hold(0.05f);
    EXPECT_EQ(s.events.names(), (Lines{"onDown"})) << "held, nothing reported while it waits";
    // The two holds add up to 0.11 seconds, just past the tenth. The node then clicks and lets go
    // of the touch by itself, without waiting for a release.
    s.touch.hold(0.06f);
    EXPECT_EQ(s.events.names(), (Lines{"onDown", "onClicked", "onEnd"})) << "finger still down";
    EXPECT_EQ(s.node.getTouch(), nullptr);
}

TEST(CollisionNodeEvents, InputOffAbortsWithCancelOnly)
{
    TouchScene s;
    s.touch.press();
    s.scene.manager->setInputEnabled(false);
    // The cancel is given out by the update that runs while input is off. It reports onCancel
    // without onEnd, as a cancel that does not end the touch does.
    s.touch.hold(ScriptedTouchDriver::kStep);
    s.scene.manager->setInputEnabled(true);
    EXPECT_EQ(s.events.names(), (Lines{"onDown", "onCancel"}));
    EXPECT_EQ(s.node.getTouch(), nullptr);
}

TEST(CollisionNodeEvents, CloneKeepsTheLayoutSettingsButNotListenersOrTouch)
{
    TouchScene s;
    s.node.setInputMask(0x80000000u);
    s.node.setBackKey(true);
    s.node.setAutoClick(true);
    s.node.setShape(CollisionNode::Shape::Hexagon);
    s.node.setButtonHitArea(true);
    s.node.setMoveCancel(true);
    // Gives the original a live touch, so that the empty touch on the clone proves something.
    s.touch.press();
    // The clone comes back as a raw pointer that the caller owns. `clone` below is just a view of
    // the same object and must not outlive `copy`.
    std::unique_ptr<tvn::gui::GuiNode> copy(s.node.clone(nullptr));
    CollisionNode& clone = *copy->asCollisionNode();
    EXPECT_EQ(clone.getInputMask(), 0x80000000u);
    EXPECT_TRUE(clone.isBackKey());
    EXPECT_TRUE(clone.isAutoClick());
    EXPECT_EQ(clone.getShape(), CollisionNode::Shape::Hexagon);
    EXPECT_TRUE(clone.isButtonHitArea());
    EXPECT_EQ(clone.getTouch(), nullptr);
    // Cancel-on-move is no layout setting: it stays behind.
    CollisionEventRecorder events;
    clone.addListener(&events);
    // Auto click is copied and would hold back the events or click by itself, so it is switched
    // off, and the shape is made plain, before the gesture is played.
    clone.setAutoClick(false);
    clone.setShape(CollisionNode::Shape::Rectangle);
    ScriptedTouchDriver touch(clone);
    touch.press();
    // A move of 60 is over the 50 pixel limit, so had cancel-on-move been copied, the click
    // expected below would be missing.
    touch.moveBy(60, 0);
    touch.moveBy(-60, 0);
    touch.release();
    EXPECT_EQ(events.names(), (Lines{"onDown", "onMove", "onPress", "onMove", "onPress", "onClicked", "onEnd"}));
}

TEST(CollisionNodeEvents, IgnoringTheParentsDisabledBitKeepsTheAreaEnabled)
{
    tvn::gui::GuiNode parent;
    auto* node = new CollisionNode(nullptr, &parent);
    parent.appendChild(node, false);
    // The node's own enabled setting is never touched here. It reads as disabled purely through
    // its parent, and the next setting changes that answer at once, with no update in between.
    parent.setEnabled(false);
    EXPECT_FALSE(node->isEnabled());
    node->setIgnoreParentDisabled(true);
    EXPECT_TRUE(node->isEnabled());
}

} // namespace
