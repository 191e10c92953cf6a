// The slider bar: its track made at load, key steps with their snapping,
// big steps and the confirm 0.3 seconds after the last one, the held-key
// repeat, drags in the knob's own frame, presses and clicks on the track,
// and what relayout and the menu's close do to the hit areas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "KeyMaskDriver.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/GaugeComponentNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "../../../tvngui/src/component/SliderBarComponentNode.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test {
namespace {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::SliderBarComponentNode;

// The pad flags the host enables sliders with: left and right on the d-pad.
constexpr std::uint32_t kSliderBarFlags = 9;

struct SliderBarDecision {
    float value;
    bool fromTrack;
};

class SliderBarRecorder : public tvn::gui::IGuiSliderBehavior {
public:
    void onSliderChanged(tvn::gui::IGuiSliderComponent*, float value) override { changes.push_back(value); }
    void onSliderDecided(tvn::gui::IGuiSliderComponent*, float value, bool fromTrack) override
    {
        decisions.push_back({value, fromTrack});
    }
    void onSliderKeyRepeat(GuiNode*, std::uint32_t repeat, bool& taken) override
    {
        repeats.push_back(repeat);
        taken = takesRepeats;
    }

    std::vector<float> changes;
    std::vector<SliderBarDecision> decisions;
    std::vector<std::uint32_t> repeats;
    bool takesRepeats = false;
};

// The fixture slider, laid out and placed at the screen's origin, with a
// recorder listening and its keys driven at 20 frames a second.
struct SliderBarScene : ComponentScene {
    std::unique_ptr<SliderBarComponentNode> slider;
    SliderBarRecorder recorder;
    std::unique_ptr<KeyMaskDriver> keys;
    std::uint32_t prev = 0;
    std::uint32_t next = 0;

    explicit SliderBarScene(const std::string& layout = readFixture("gui/gauges/slider_bar.gut"),
                            std::uint32_t flags = kSliderBarFlags)
    {
        slider = make("SliderBarComponentNode", layout, &GuiNode::asSliderBarComponent);
        if (!slider) {
            return;
        }
        slider->relayoutRecursive();
        place();
        slider->addListener(&recorder);
        slider->setSpareFlag2(true);
        slider->enableInput(flags);
        prev = manager->getPrevInputMask(flags);
        next = manager->getNextInputMask(flags);
        keys = std::make_unique<KeyMaskDriver>(
            *slider->getInputHandler(), slider->getKnob()->getCollisionNode(),
            [this](float dt) { slider->preUpdateRecursive(dt, true); }, 0.05f);
    }

    // The update pass, as a frame would run it: matrices and screen
    // rectangles follow the knob, and the hit areas (the track before the
    // knob) act on the finger.
    void place() { slider->updateRecursive(0.0f, true); }
    float fraction() const { return slider->getGaugeNode()->getFraction(); }
    float knobX() const { return slider->getKnob()->getPosition()[0]; }
    CollisionNode& knobHit() const { return *slider->getKnob()->getCollisionNode(); }
    CollisionNode& track() const { return *slider->getTrack(); }
    // One finger, first down on `area` (the track or the knob); each step
    // is one frame: the touch moved, then the update pass.
    void pressOn(CollisionNode& area, std::int32_t x, std::int32_t y, std::int32_t flags = 0)
    {
        finger = std::make_unique<ScriptedTouchDriver>(area);
        finger->setUpdatesNode(false);
        finger->pressAt(x, y, flags);
        place();
    }
    void moveFinger(std::int32_t x, std::int32_t y)
    {
        finger->moveTo(x, y);
        place();
    }
    void releaseFinger()
    {
        finger->release();
        place();
    }
    // The finger moved by `dx` in `steps` frames.
    void dragKnob(std::int32_t dx, std::int32_t steps, std::int32_t& x, std::int32_t y)
    {
        for (std::int32_t i = 0; i < steps; ++i) {
            x += dx / steps;
            moveFinger(x, y);
        }
    }

    std::unique_ptr<ScriptedTouchDriver> finger;
};

std::string sliderBarWithDefaults(const char* min, const char* max)
{
    std::string layout = readFixture("gui/gauges/slider_bar.gut");
    layout.replace(layout.find("<DefaultMin>0<"), 14, std::string("<DefaultMin>") + min + "<");
    layout.replace(layout.find("<DefaultMax>1<"), 14, std::string("<DefaultMax>") + max + "<");
    return layout;
}

TEST(SliderBar, LoadFindsChildrenAndMakesTrack)
{
    SliderBarScene scene;
    ASSERT_TRUE(scene.slider);
    SliderBarComponentNode& slider = *scene.slider;
    EXPECT_EQ(slider.getKind(), 19);
    ASSERT_NE(slider.getKnob(), nullptr);
    ASSERT_NE(slider.getGaugeNode(), nullptr);
    ASSERT_NE(slider.getTrack(), nullptr);
    EXPECT_EQ(slider.getButton(), slider.getKnob()->asButtonFace());
    EXPECT_EQ(slider.getGauge(), slider.getGaugeNode()->asGaugeFace());

    // First child, at the origin, the slider's width by the gauge's height.
    CollisionNode& track = scene.track();
    EXPECT_EQ(slider.getFirstChild(), &track);
    EXPECT_EQ(track.getName(), orlet::OlQID("tvn_sliderhit"));
    EXPECT_EQ(track.getPosition()[0], 0.0f);
    EXPECT_EQ(track.getPosition()[1], 0.0f);
    EXPECT_EQ(track.getSize()[0], 200.0f);
    EXPECT_EQ(track.getSize()[1], 20.0f);
    EXPECT_TRUE(scene.knobHit().isInSlider());

    // A clone points at its own children, found again by name.
    std::unique_ptr<GuiNode> copy(slider.clone(nullptr));
    SliderBarComponentNode* cloned = copy->asSliderBarComponent();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getTrack(), cloned->getFirstChild());
    ASSERT_NE(cloned->getKnob(), nullptr);
    EXPECT_NE(cloned->getKnob(), slider.getKnob());
    EXPECT_EQ(cloned->getKnob()->getParent(), cloned);
    ASSERT_NE(cloned->getGaugeNode(), nullptr);
    EXPECT_EQ(cloned->getGaugeNode()->getParent(), cloned);

    // Without a gauge there is no track.
    std::string noGauge = readFixture("gui/gauges/slider_bar.gut");
    noGauge.replace(noGauge.find("<GaugeName>gauge<"), 17, "<GaugeName><");
    SliderBarScene bare(noGauge);
    ASSERT_TRUE(bare.slider);
    EXPECT_EQ(bare.slider->getGaugeNode(), nullptr);
    EXPECT_EQ(bare.slider->getTrack(), nullptr);
    EXPECT_FALSE(bare.keys->tap(bare.next));
}

TEST(SliderBar, KeyStepsSnapAndConfirm)
{
    SliderBarScene scene;
    ASSERT_TRUE(scene.slider);
    KeyMaskDriver& keys = *scene.keys;

    // Below 0.01 a step back snaps to 0; within a step of 1, forward to 1.
    scene.slider->setFraction(0.005f);
    EXPECT_TRUE(keys.tap(scene.prev));
    EXPECT_EQ(scene.fraction(), 0.0f);
    scene.slider->setFraction(0.995f);
    EXPECT_TRUE(keys.tap(scene.next));
    EXPECT_EQ(scene.fraction(), 1.0f);
    EXPECT_EQ(scene.knobX(), 180.0f);

    // The tap took 0.1 s; the knob is clicked once 0.3 s have passed since
    // the step, not a frame earlier.
    keys.idle(0.15f);
    EXPECT_TRUE(scene.recorder.decisions.empty());
    EXPECT_TRUE(scene.slider->isConfirmPending());
    keys.idle(0.05f);
    ASSERT_EQ(scene.recorder.decisions.size(), 1u);
    EXPECT_EQ(scene.recorder.decisions[0].value, 1.0f);
    EXPECT_FALSE(scene.recorder.decisions[0].fromTrack);
    keys.idle(1.0f);
    EXPECT_EQ(scene.recorder.decisions.size(), 1u);

    // A direction key still held keeps the confirm waiting: the wait starts
    // again at every frame it is held.
    scene.recorder.decisions.clear();
    scene.slider->setFraction(0.5f);
    EXPECT_TRUE(keys.press(scene.prev));
    keys.hold(scene.prev, 1.0f);
    EXPECT_TRUE(scene.recorder.decisions.empty());
    keys.release(scene.prev);
    keys.idle(0.15f);
    EXPECT_TRUE(scene.recorder.decisions.empty());
    keys.idle(0.05f);
    ASSERT_EQ(scene.recorder.decisions.size(), 1u);
    EXPECT_NEAR(scene.recorder.decisions[0].value, 0.49f, 1e-6f);
}

TEST(SliderBar, KeyStepSizes)
{
    struct Case {
        const char* what;
        std::uint32_t flags;
        float min, max, start;
        float expectedValue;
    };
    const Case cases[] = {
        {"a hundredth of the range", kSliderBarFlags, 0.0f, 1.0f, 0.5f, 0.51f},
        {"big steps take the key step", kSliderBarFlags | SliderBarComponentNode::kBigStep, 0.0f, 1.0f, 0.5f, 0.58f},
        {"a wide range still steps by 0.01", kSliderBarFlags, 0.0f, 200.0f, 100.0f, 100.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderBarScene scene(readFixture("gui/gauges/slider_bar.gut"), c.flags);
        ASSERT_TRUE(scene.slider);
        scene.slider->setRange(c.min, c.max);
        scene.slider->setValue(c.start);
        EXPECT_TRUE(scene.keys->tap(scene.next));
        EXPECT_NEAR(scene.slider->getGauge()->getValue(), c.expectedValue, 1e-4f);
        EXPECT_EQ(scene.recorder.changes.back(), scene.slider->getGauge()->getValue());
    }
}

TEST(SliderBar, ResetRangeOfNoWidthKeepsTheStep)
{
    // Equal defaults from the layout: the unit stays as the last range set
    // it, and steps stay finite.
    SliderBarScene scene(sliderBarWithDefaults("5", "5"));
    ASSERT_TRUE(scene.slider);
    scene.slider->setRange(0.0f, 2.0f);
    scene.slider->resetRange();
    EXPECT_EQ(scene.slider->getUnit(), 0.5f);
    EXPECT_EQ(scene.slider->getGaugeNode()->getMin(), 5.0f);
    EXPECT_EQ(scene.slider->getGaugeNode()->getMax(), 5.0f);
    scene.slider->setFraction(0.5f);
    EXPECT_TRUE(scene.keys->tap(scene.next));
    EXPECT_FLOAT_EQ(scene.fraction(), 0.505f);

    // A sound default range sets it.
    SliderBarScene wide(sliderBarWithDefaults("0", "4"));
    ASSERT_TRUE(wide.slider);
    wide.slider->resetRange();
    EXPECT_EQ(wide.slider->getUnit(), 0.25f);
}

TEST(SliderBar, HeldKeyRepeatsEveryTenthOfASecond)
{
    for (const bool heldRepeat : {false, true}) {
        SCOPED_TRACE(heldRepeat ? "held-key setting on" : "off");
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.manager->setHeldKeyRepeat(heldRepeat);
        scene.slider->setFraction(0.5f);
        EXPECT_TRUE(scene.keys->press(scene.next));
        // Held for half a second without the pad's own repeat: with the
        // setting the slider steps every 0.1 s itself.
        scene.keys->hold(scene.next, 0.5f);
        EXPECT_NEAR(scene.fraction(), heldRepeat ? 0.56f : 0.51f, 1e-5f);
        // Once let go, holding again starts a new wait.
        scene.keys->release(scene.next);
        const float released = scene.fraction();
        scene.keys->hold(scene.next, 0.05f);
        EXPECT_EQ(scene.fraction(), released);
    }
}

TEST(SliderBar, ListenerTakesKeyRepeat)
{
    for (const bool takes : {true, false}) {
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.recorder.takesRepeats = takes;
        scene.slider->setFraction(0.5f);
        EXPECT_TRUE(scene.keys->press(scene.next));
        ASSERT_EQ(scene.recorder.repeats.size(), 1u);
        EXPECT_EQ(scene.recorder.repeats[0], scene.next);
        EXPECT_EQ(scene.fraction(), takes ? 0.5f : 0.51f) << takes;
        EXPECT_EQ(scene.slider->isConfirmPending(), !takes);
    }
    // Without the input switch the slider takes no keys at all.
    SliderBarScene off;
    ASSERT_TRUE(off.slider);
    off.slider->setSpareFlag2(false);
    EXPECT_FALSE(off.keys->press(off.next));
    EXPECT_TRUE(off.recorder.repeats.empty());
    EXPECT_EQ(off.fraction(), 0.0f);
}

TEST(SliderBar, DragMovesKnobInItsOwnFrame)
{
    // The pointer moves 32 pixels. A knob drawn twice as wide, by its own
    // scale or its slider's, moves half as far in its own frame; the
    // knob's screen offset follows its drawn scale.
    struct Case {
        const char* what;
        float sliderScale;
        float knobScale;
        float knobX;
    };
    const Case cases[] = {
        {"unscaled", 1.0f, 1.0f, 32.0f},
        {"slider scaled", 2.0f, 1.0f, 16.0f},
        {"knob scaled", 1.0f, 2.0f, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.slider->setScale(c.sliderScale, 1.0f);
        scene.slider->getKnob()->setScale(c.knobScale, 1.0f);
        scene.place();
        const float drawnScale = c.sliderScale * c.knobScale;
        const auto centre = scene.knobHit().getHitCenter();
        const tvn::gui::GuiNode::Pair ownSize = scene.knobHit().getSize();
        std::int32_t x = centre[0];
        scene.pressOn(scene.knobHit(), x, centre[1]);
        EXPECT_TRUE(scene.knobHit().isFocused());
        scene.dragKnob(32, 8, x, centre[1]);
        EXPECT_FLOAT_EQ(scene.knobX(), c.knobX);
        EXPECT_FLOAT_EQ(scene.fraction(), c.knobX / 180.0f);
        // The knob's screen offset for the fraction, and for a step past
        // the end.
        EXPECT_FLOAT_EQ(scene.slider->getKnobOffset(0.0f), c.knobX * drawnScale);
        EXPECT_FLOAT_EQ(scene.slider->getKnobOffset(2.0f), 180.0f * drawnScale);
        // A drag beyond the start stops there; the focused knob's hit frame,
        // thirty times its own size outside touch mode, still holds the
        // finger.
        scene.dragKnob(-60, 6, x, centre[1]);
        EXPECT_EQ(scene.knobX(), 0.0f);
        EXPECT_EQ(scene.fraction(), 0.0f);
        EXPECT_TRUE(scene.knobHit().isFocused());
        EXPECT_FLOAT_EQ(scene.knobHit().getSize()[0], ownSize[0] * 30.0f);
        // Slid off that frame, the knob's press ends: it loses the focus and
        // gets its own frame back.
        scene.moveFinger(x - 2000, centre[1]);
        EXPECT_FALSE(scene.knobHit().isFocused());
        EXPECT_EQ(scene.knobHit().getSize(), ownSize);
        EXPECT_EQ(scene.knobX(), 0.0f);
    }
}

TEST(SliderBar, TrackPressHandsTouchToKnob)
{
    struct Case {
        std::int32_t pressX;
        float knobX;
    };
    // The knob's centre goes under the pointer, clamped at both ends.
    const Case cases[] = {{100, 90.0f}, {5, 0.0f}, {199, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressX);
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        // The track, updated before the knob, hands the touch over; the knob
        // presses with it in the same update pass.
        scene.pressOn(scene.track(), c.pressX, 10, 0x1);
        EXPECT_EQ(scene.knobX(), c.knobX);
        EXPECT_FLOAT_EQ(scene.fraction(), c.knobX / 180.0f);
        EXPECT_FALSE(scene.track().isPressed());
        ASSERT_TRUE(scene.knobHit().isPressed());
        EXPECT_TRUE(scene.knobHit().isFocused());
        EXPECT_EQ(scene.knobHit().getInputDevice(), 1);
    }

    // The drag goes on with the knob without lifting, and its release is
    // the knob's click; the track, which the finger still crosses, decides
    // nothing.
    SliderBarScene scene;
    ASSERT_TRUE(scene.slider);
    std::int32_t x = 100;
    scene.pressOn(scene.track(), x, 10, 0x4);
    scene.dragKnob(30, 6, x, 10);
    EXPECT_EQ(scene.knobX(), 120.0f);
    scene.releaseFinger();
    ASSERT_EQ(scene.recorder.decisions.size(), 1u);
    EXPECT_FALSE(scene.recorder.decisions[0].fromTrack);
    EXPECT_FLOAT_EQ(scene.recorder.decisions[0].value, 120.0f / 180.0f);
    EXPECT_FALSE(scene.knobHit().isFocused());

    // The hand-over refused one press of the track: a pointer click on it
    // afterwards presses and decides again.
    scene.pressOn(scene.track(), 150, 10, 0);
    EXPECT_TRUE(scene.track().isPressed());
    scene.releaseFinger();
    ASSERT_EQ(scene.recorder.decisions.size(), 2u);
    EXPECT_TRUE(scene.recorder.decisions[1].fromTrack);
    EXPECT_EQ(scene.knobX(), 140.0f);
}

TEST(SliderBar, TrackClickFromPointer)
{
    for (const bool trackOff : {false, true}) {
        SCOPED_TRACE(trackOff ? "track off" : "track on");
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.slider->setTrackOff(trackOff);
        // A device of class 0 does not drag: the press leaves the knob, the
        // click moves it and decides.
        scene.pressOn(scene.track(), 150, 10, 0);
        EXPECT_EQ(scene.knobX(), 0.0f);
        EXPECT_FALSE(scene.knobHit().isPressed());
        scene.releaseFinger();
        if (trackOff) {
            EXPECT_EQ(scene.knobX(), 0.0f);
            EXPECT_TRUE(scene.recorder.decisions.empty());
            continue;
        }
        EXPECT_EQ(scene.knobX(), 140.0f);
        ASSERT_EQ(scene.recorder.decisions.size(), 1u);
        EXPECT_TRUE(scene.recorder.decisions[0].fromTrack);
        EXPECT_FLOAT_EQ(scene.recorder.decisions[0].value, 140.0f / 180.0f);
    }
}

TEST(SliderBar, SliderHoldSwitchesOffHoldOptions)
{
    for (const bool sliderHold : {false, true}) {
        SCOPED_TRACE(sliderHold);
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.manager->setSliderHold(sliderHold);
        scene.knobHit().setHoldWhenCovered(true);
        scene.track().setHoldWhenCovered(true);
        scene.slider->relayoutRecursive();
        EXPECT_EQ(scene.knobHit().isHoldWhenCovered(), !sliderHold);
        EXPECT_EQ(scene.track().isHoldWhenCovered(), !sliderHold);
    }
}

TEST(SliderBar, CloseStartTakesKnobFocus)
{
    struct Case {
        const char* name;
        bool locked;
        bool touchMode;
        bool keepsFocus;
    };
    // In touch mode a focused hit area keeps its focus through its own close
    // start, so only the slider takes it; outside touch mode the hit area
    // drops it itself, locked or not.
    const Case cases[] = {
        {"unlocked", false, true, false},
        {"locked", true, true, true},
        {"locked outside touch mode", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderBarScene scene;
        ASSERT_TRUE(scene.slider);
        scene.manager->setTouchMode(c.touchMode);
        scene.manager->setFixedSetupMode(c.locked);
        scene.knobHit().setFocus(true, false);
        scene.slider->broadcastCloseStart();
        EXPECT_EQ(scene.knobHit().isFocused(), c.keepsFocus);
        scene.manager->setFixedSetupMode(false);
    }
}

TEST(SliderBar, EnabledAndTouchFilterReachTheChildren)
{
    SliderBarScene scene;
    ASSERT_TRUE(scene.slider);
    scene.slider->setEnabled(false);
    EXPECT_FALSE(scene.slider->getKnob()->isButtonEnabled());
    EXPECT_FALSE(scene.track().isEnabled());
    EXPECT_TRUE(scene.slider->isEnabled());

    // A filtered track ignores the second device class.
    scene.slider->setEnabled(true);
    scene.slider->setTouchFilter(true);
    scene.pressOn(scene.track(), 100, 10, 0x4);
    EXPECT_EQ(scene.knobX(), 0.0f);
    EXPECT_FALSE(scene.knobHit().isPressed());
}

} // namespace
} // namespace dravel::test
