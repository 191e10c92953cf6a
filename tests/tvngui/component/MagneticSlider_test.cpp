// The magnetic slider: the glide to the nearest stop after the knob is let
// go, the two-position toggle, clicks on the stops and the track, the index
// with its label looks, relayout, the keys of event list 6 and key repeats
// offered to the listeners, a knob touch that leaves, close start, the
// animated hide, and a slider with a single stop.
#include "../../../tvngui/src/component/MagneticSliderComponentNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../timeline/TimeLineTestSupport.h"
#include "../touch/ScriptedTouchDriver.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "KeyMaskDriver.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/component/IGuiMagneticSliderBehavior.h"
#include "tvn/gui/NodeTimeLine.h"

// A namespace of its own: the test executable is built in unity batches.
namespace dravel::test::magnetic_slider {
namespace {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::MagneticSliderComponentNode;

// Stops s0, s1, s2 at x 0, 100, 200 with labels l0, l1, l2; and stops s0, s1
// at x 0 and 200 without labels. Both sliders are 300 x 60, the stops and
// the knob 40 x 40.
constexpr char kThreeStops[] = "gui/gauges/magnetic_three_stops.gut";
constexpr char kTwoStops[] = "gui/gauges/magnetic_two_stops.gut";

using SliderLog = std::vector<std::string>;

class SliderRecorder : public tvn::gui::IGuiMagneticSliderBehavior {
public:
    void onMagneticGlideStart(tvn::gui::IGuiNode* /*slider*/) override { log.push_back("glide"); }
    void onMagneticPress(tvn::gui::IGuiNode* /*slider*/) override { log.push_back("press"); }
    void onMagneticRelease(tvn::gui::IGuiNode* /*slider*/) override { log.push_back("release"); }
    void onMagneticIndexChanged(tvn::gui::IGuiNode* /*slider*/, std::int32_t index) override
    {
        log.push_back("index " + std::to_string(index));
    }
    void onMagneticKeyRepeat(tvn::gui::IGuiNode* /*element*/, std::uint32_t repeat, bool& taken) override
    {
        char line[32];
        std::snprintf(line, sizeof line, "repeat 0x%x", static_cast<unsigned>(repeat));
        log.push_back(line);
        taken = takeRepeats;
    }

    SliderLog log;
    bool takeRepeats = false;
};

struct SliderScene : ComponentScene {
    SliderRecorder recorder;

    // Made from `layout` and, with `layOut`, laid out once as the widget
    // would; the recorder listens from then on.
    std::unique_ptr<MagneticSliderComponentNode> makeSlider(const std::string& layout, bool layOut = true)
    {
        auto slider = make("MagneticSliderComponentNode", layout, &GuiNode::asMagneticSliderComponent);
        if (slider != nullptr) {
            if (layOut) {
                slider->relayoutRecursive();
            }
            slider->addListener(&recorder);
        }
        return slider;
    }
};

float knobX(const MagneticSliderComponentNode& slider)
{
    return slider.getKnob()->getPosition()[0];
}

CollisionNode* stopArea(MagneticSliderComponentNode& slider, int index)
{
    tvn::gui::IGuiCollisionNode* face = slider.getStop(index);
    return face != nullptr ? face->getNode()->asCollisionNode() : nullptr;
}

// The knob's hit area pressed at its centre, dragged by `dx` (a multiple of
// 10) in moves of 10 pixels with an update pass after each, so that the hit
// area follows the knob as it would on screen, and lifted there.
void dragKnob(MagneticSliderComponentNode& slider, int dx)
{
    slider.updateRecursive(0.0f, true);
    ScriptedTouchDriver finger(*slider.getKnob()->getCollisionNode());
    finger.press();
    const int step = dx < 0 ? -10 : 10;
    for (int moved = 0; moved != dx; moved += step) {
        finger.moveBy(step, 0);
        slider.updateRecursive(0.0f, true);
    }
    finger.release();
}

// Pressed and released at (x, y) of the screen.
void clickAt(CollisionNode& area, std::int32_t x, std::int32_t y)
{
    dravel::test::touchPress(area, x, y);
    dravel::test::touchRelease(area, x, y, 0.05f);
}

// The label each stop label's timeline played last ("rest" before any).
std::string labelLooks(const MagneticSliderComponentNode& slider)
{
    std::string looks;
    for (const GuiNode* label : slider.getLabels()) {
        looks += (looks.empty() ? "" : " ") + std::string(label->getTimeLine()->getCurrentLabel().c_str());
    }
    return looks;
}

TEST(MagneticSlider, ReleaseGlidesToNearest)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->getStopCount(), 3);
    ASSERT_NE(slider->getKnob(), nullptr);
    EXPECT_EQ(slider->getIndex(), 0);

    dragKnob(*slider, 140);
    EXPECT_FLOAT_EQ(knobX(*slider), 140.0f);
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press", "release"}));
    EXPECT_FALSE(slider->getKnob()->getCollisionNode()->isFocused()) << "the release gives the focus up";

    // The release glide lasts 0.05 s and eases towards stop 1, the nearest.
    slider->updateRecursive(0.049f, true);
    EXPECT_GT(knobX(*slider), 100.0f);
    EXPECT_LT(knobX(*slider), 101.0f);
    EXPECT_EQ(slider->getIndex(), 0) << "the index changes only when the glide ends";
    EXPECT_EQ(scene.recorder.log.size(), 2u);

    slider->updateRecursive(0.002f, true);
    EXPECT_FLOAT_EQ(knobX(*slider), 100.0f);
    EXPECT_EQ(slider->getIndex(), 1);
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press", "release", "index 1"}));

    slider->updateRecursive(0.1f, true);
    EXPECT_EQ(scene.recorder.log.size(), 3u) << "idle after the glide";
}

// The knob never leaves the first and last stops while dragged.
TEST(MagneticSlider, DragStaysBetweenEndStops)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    dragKnob(*slider, -30);
    EXPECT_FLOAT_EQ(knobX(*slider), 0.0f);
    slider->updateRecursive(0.1f, true);
    dragKnob(*slider, 260);
    EXPECT_FLOAT_EQ(knobX(*slider), 200.0f);
    slider->updateRecursive(0.1f, true);
    EXPECT_EQ(slider->getIndex(), 2);
}

TEST(MagneticSlider, TwoStopsToggle)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kTwoStops));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->getStopCount(), 2);

    // Let go anywhere, the knob goes to the other stop, even from nearer
    // the stop it left.
    dragKnob(*slider, 30);
    slider->updateRecursive(0.06f, true);
    EXPECT_EQ(slider->getIndex(), 1);
    EXPECT_FLOAT_EQ(knobX(*slider), 200.0f);
    dragKnob(*slider, -10);
    slider->updateRecursive(0.06f, true);
    EXPECT_EQ(slider->getIndex(), 0);
    EXPECT_FLOAT_EQ(knobX(*slider), 0.0f);

    // A click on either stop or on the track toggles too, after a glide of
    // 0.15 s.
    struct Click {
        CollisionNode* area;
        std::int32_t index;
    };
    for (const Click& click :
         {Click{stopArea(*slider, 0), 1}, Click{slider->getTrack(), 0}, Click{stopArea(*slider, 1), 1}}) {
        ASSERT_NE(click.area, nullptr);
        scene.recorder.log.clear();
        click.area->click();
        EXPECT_EQ(scene.recorder.log, (SliderLog{"glide"}));
        slider->updateRecursive(0.149f, true);
        EXPECT_NE(slider->getIndex(), click.index) << "still gliding";
        slider->updateRecursive(0.002f, true);
        EXPECT_EQ(slider->getIndex(), click.index);
        EXPECT_EQ(scene.recorder.log, (SliderLog{"glide", "index " + std::to_string(click.index)}));
    }
}

TEST(MagneticSlider, ClicksOnThreeStops)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    slider->setIndex(1, true, false);
    slider->updateRecursive(0.0f, true);

    // The current stop: nothing happens and nobody is told.
    stopArea(*slider, 1)->click();
    slider->updateRecursive(1.0f, true);
    EXPECT_EQ(slider->getIndex(), 1);
    EXPECT_TRUE(scene.recorder.log.empty());

    // A click on the track picks the stop whose centre lies nearest (the
    // first of two as near); a click while gliding is ignored.
    struct TrackClick {
        std::int32_t x;
        std::int32_t index;
    };
    for (const TrackClick& click : {TrackClick{215, 2}, TrackClick{70, 0}, TrackClick{130, 1}}) {
        scene.recorder.log.clear();
        clickAt(*slider->getTrack(), click.x, 20);
        stopArea(*slider, (click.index + 1) % 3)->click();
        slider->updateRecursive(0.149f, true);
        slider->updateRecursive(0.002f, true);
        EXPECT_EQ(slider->getIndex(), click.index) << click.x;
        EXPECT_EQ(scene.recorder.log, (SliderLog{"glide", "index " + std::to_string(click.index)})) << click.x;
    }

    // Taps switched off.
    scene.recorder.log.clear();
    slider->setTapEnabled(false);
    stopArea(*slider, 0)->click();
    slider->updateRecursive(1.0f, true);
    EXPECT_EQ(slider->getIndex(), 1);
    EXPECT_TRUE(scene.recorder.log.empty());
}

TEST(MagneticSlider, SetIndexPlaysLabelLooks)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->getLabels().size(), 3u);
    EXPECT_EQ(labelLooks(*slider), "select rest rest") << "the first relayout selects stop 0 at once";

    slider->setIndex(2, false, true);
    EXPECT_EQ(labelLooks(*slider), "off_start rest select_start");
    EXPECT_FLOAT_EQ(knobX(*slider), 200.0f);
    slider->setIndex(1, true, false);
    EXPECT_EQ(labelLooks(*slider), "off_start select off");
    EXPECT_EQ(scene.recorder.log, (SliderLog{"index 2"})) << "the second change was not to be told";

    // The same index only places the knob again; an index outside the stops
    // changes nothing.
    slider->getKnob()->setPosition(130.0f, 0.0f);
    slider->setIndex(1, false, true);
    EXPECT_FLOAT_EQ(knobX(*slider), 100.0f);
    for (const std::int32_t outside : {-1, 3}) {
        slider->setIndex(outside, false, true);
        EXPECT_EQ(slider->getIndex(), 1) << outside;
    }
    EXPECT_EQ(labelLooks(*slider), "off_start select off");
    EXPECT_EQ(scene.recorder.log, (SliderLog{"index 2"}));
    EXPECT_EQ(slider->getStop(3), nullptr);
    EXPECT_EQ(slider->getStop(-1), nullptr);
}

TEST(MagneticSlider, RelayoutRestartsOnFirstStop)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops), false);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getIndex(), -1);
    slider->relayoutRecursive();
    EXPECT_EQ(scene.recorder.log, (SliderLog{"index 0"})) << "from -1 the first relayout always tells";

    scene.recorder.log.clear();
    slider->relayoutRecursive();
    EXPECT_TRUE(scene.recorder.log.empty()) << "still on stop 0";
    EXPECT_EQ(slider->getStopCount(), 3) << "the stops are gathered again, not added to";
    EXPECT_EQ(slider->getLabels().size(), 3u);

    slider->setIndex(2, true, false);
    for (int i = 0; i < 3; ++i) {
        stopArea(*slider, i)->setHoldWhenCovered(true);
    }
    scene.manager->setSliderHold(true);
    slider->relayoutRecursive();
    EXPECT_EQ(scene.recorder.log, (SliderLog{"index 0"}));
    EXPECT_FLOAT_EQ(knobX(*slider), 0.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(stopArea(*slider, i)->isHoldWhenCovered()) << "the slider-hold setting switches it off";
    }
    EXPECT_TRUE(slider->getKnob()->getCollisionNode()->isInMagneticSlider());

    // A copy finds its own knob and gathers its own stops.
    std::unique_ptr<GuiNode> copy(slider->clone(nullptr));
    MagneticSliderComponentNode* twin = copy->asMagneticSliderComponent();
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(twin->getKnob(), nullptr);
    EXPECT_NE(twin->getKnob(), slider->getKnob());
    twin->relayoutRecursive();
    EXPECT_EQ(twin->getStopCount(), 3);
    EXPECT_NE(twin->getTrack(), slider->getTrack());
    EXPECT_NE(twin->getTrack(), nullptr);
}

// The slider's own "out_start" ends and the hide it waited for completes.
TEST(MagneticSlider, AnimatedHideCompletes)
{
    SliderScene scene;
    std::string layout = readFixture(kTwoStops);
    const std::string timeLine =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "out_start"), xmlLabel(10, "Stop", "out_end")})});
    layout.insert(layout.rfind("</MagneticSliderComponentNode>"), timeLine);
    auto slider = scene.makeSlider(layout);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->getTimeLine(), nullptr);

    slider->hide(false);
    EXPECT_TRUE(slider->isVisible()) << "shown while out_start plays";
    slider->advanceTimeLineRecursive(10.0f, true);
    slider->advanceTimeLineRecursive(10.0f, true);
    EXPECT_FALSE(slider->isVisible());
    EXPECT_FALSE(slider->isHidePending());
}

TEST(MagneticSlider, KeysStepByRepeatMasks)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    tvn::gui::GuiManagerTestSeam seam(*scene.manager);
    // Horizontal: previous is left (d-pad 0x8, left stick 0x100000), next
    // is right (0x2, 0x200000).
    slider->enableInput(0x8);
    const auto& list = seam.listeners(MagneticSliderComponentNode::kEventList);
    EXPECT_NE(std::find(list.begin(), list.end(), slider->getInputHandler()), list.end());

    KeyMaskDriver keys(*slider->getInputHandler(), slider.get(),
                       [&slider](float dt) { slider->updateRecursive(dt, true); });
    struct KeyCase {
        std::uint32_t key;
        bool consumed;
        std::int32_t index;
    };
    const KeyCase cases[] = {
        {0x8, true, 0},      // previous on the first stop
        {0x2, true, 1},      // next
        {0x200000, true, 2}, // the stick's next
        {0x2, true, 2},      // next on the last stop
        {0x1, false, 2},     // up is no key of a horizontal slider
        {0x100000, true, 1}, // the stick's previous
    };
    for (const KeyCase& c : cases) {
        const std::int32_t before = slider->getIndex();
        scene.recorder.log.clear();
        EXPECT_EQ(keys.press(c.key), c.consumed) << std::hex << c.key;
        EXPECT_EQ(slider->getIndex(), c.index) << std::hex << c.key;
        char repeat[32];
        std::snprintf(repeat, sizeof repeat, "repeat 0x%x", static_cast<unsigned>(c.key));
        SliderLog expected{repeat};
        if (c.index != before) {
            expected.push_back("index " + std::to_string(c.index));
        }
        EXPECT_EQ(scene.recorder.log, expected) << std::hex << c.key;
    }
    EXPECT_EQ(labelLooks(*slider), "off_start select_start off_start") << "keys animate the labels";
    EXPECT_FLOAT_EQ(knobX(*slider), 100.0f) << "the knob jumps";

    // Only the repeat word steps: a held key without repeats does not.
    EXPECT_EQ(keys.hold(0x2, 0.25f), 0);
    EXPECT_EQ(slider->getIndex(), 1);
    // Not while the node's input switch is off.
    slider->setSpareFlag2(false);
    EXPECT_FALSE(keys.press(0x2));
    EXPECT_EQ(slider->getIndex(), 1);
    slider->setSpareFlag2(true);

    slider->disableInput();
    EXPECT_EQ(std::find(list.begin(), list.end(), slider->getInputHandler()), list.end());
}

TEST(MagneticSlider, ListenerTakesKeyRepeat)
{
    SliderScene scene;
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    slider->enableInput(0x8);
    KeyMaskDriver keys(*slider->getInputHandler(), slider.get(), nullptr);
    scene.recorder.takeRepeats = true;
    EXPECT_TRUE(keys.press(0x2));
    EXPECT_EQ(slider->getIndex(), 0);
    EXPECT_EQ(scene.recorder.log, (SliderLog{"repeat 0x2"}));
}

// A touch that leaves the knob does not end its press for the slider; a
// menu's close start lets go of a knob that holds the focus, unless the
// manager is locked. In touch mode, as here, the knob's hit area keeps its
// focus through its own close start, so what happens is the slider's doing.
TEST(MagneticSlider, EndAfterLeaveDoesNothing)
{
    SliderScene scene;
    scene.manager->setTouchMode(true);
    auto slider = scene.makeSlider(readFixture(kThreeStops));
    ASSERT_NE(slider, nullptr);
    CollisionNode* hit = slider->getKnob()->getCollisionNode();
    ScriptedTouchDriver finger(*hit);
    finger.press();
    EXPECT_TRUE(hit->isFocused());
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press"}));

    hit->handleEvent(tvn::gui::CollisionNode::Event::Leave, hit->getTouch());
    EXPECT_TRUE(hit->isFocused());
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press"}));

    scene.manager->setFixedSetupMode(true);
    slider->broadcastCloseStart();
    EXPECT_TRUE(hit->isFocused());
    scene.manager->setFixedSetupMode(false);
    slider->broadcastCloseStart();
    EXPECT_FALSE(hit->isFocused());
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press", "release"}));
    slider->updateRecursive(0.1f, true);
    EXPECT_EQ(slider->getIndex(), 0);
    EXPECT_FLOAT_EQ(knobX(*slider), 0.0f);
}

// A single stop has no other stop: neither a click nor a release glides
// anywhere.
TEST(MagneticSlider, SingleStopHasNowhereToGlide)
{
    SliderScene scene;
    std::string layout = readFixture(kTwoStops);
    const std::size_t second = layout.find("<CollisionNode><Name>s1</Name>");
    ASSERT_NE(second, std::string::npos);
    layout.erase(second, layout.find("</CollisionNode>", second) + std::string("</CollisionNode>").size() - second);
    auto slider = scene.makeSlider(layout);
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->getStopCount(), 1);

    stopArea(*slider, 0)->click();
    slider->getTrack()->click();
    slider->updateRecursive(0.2f, true);
    dragKnob(*slider, 0);
    slider->updateRecursive(0.2f, true);
    EXPECT_EQ(slider->getIndex(), 0);
    EXPECT_FLOAT_EQ(knobX(*slider), 0.0f);
    EXPECT_EQ(scene.recorder.log, (SliderLog{"press", "release"}));
}

} // namespace
} // namespace dravel::test::magnetic_slider
