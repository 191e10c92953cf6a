// The button gauge: a hold cut short cancels, a full hold completes once,
// the gauge fills with the hold and empties on every end, and the settings
// reach the button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../touch/ScriptedTouchDriver.h"
#include "ButtonTestSupport.h"
#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/component/ButtonGaugeComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/GaugeComponentNode.h"
#include "../../../tvngui/src/component/IGuiButtonGaugeBehavior.h"

namespace dravel::test {
namespace {

using tvn::gui::ButtonGaugeComponentNode;
using tvn::gui::GuiNode;

// Gauge values go into a list of their own. The gauge may change many times during one hold, and
// mixed in with the events these changes would make the exact comparisons of `events` impossible.
class ButtonGaugeRecorder : public tvn::gui::IGuiButtonGaugeBehavior {
public:
    void onButtonGaugeChanged(tvn::gui::IGuiButtonGaugeComponent*, float value) override { values.push_back(value); }
    void onButtonGaugeDown(tvn::gui::IGuiButtonGaugeComponent*, const orlet::OlQID&, std::int32_t,
                           std::int32_t) override
    {
        events.push_back("down");
    }
    void onButtonGaugeOut(tvn::gui::IGuiButtonGaugeComponent*, std::int32_t, std::int32_t) override
    {
        events.push_back("out");
    }
    void onButtonGaugeCancelled(tvn::gui::IGuiButtonGaugeComponent*) override { events.push_back("cancelled"); }
    void onButtonGaugeCompleted(tvn::gui::IGuiButtonGaugeComponent*, const orlet::OlQID&, std::int32_t,
                                std::int32_t) override
    {
        events.push_back("completed");
    }

    std::vector<std::string> events;
    std::vector<float> values;
};

// The fixture's button gauge laid out, with a recorder on it and another
// listener on its button.
struct ButtonGaugeScene : ComponentScene {
    std::unique_ptr<ButtonGaugeComponentNode> node;
    ButtonGaugeRecorder recorder;
    button::EventLog buttonLog;
    // Built from `buttonLog`, which must stay declared above it because members are initialised in
    // the order of declaration.
    button::RecordingButtonListener otherListener{buttonLog};
    // Created late, in the constructor body, because it needs the hit area of a button that exists
    // only after the fixture has been loaded.
    std::unique_ptr<ScriptedTouchDriver> finger;

    ButtonGaugeScene()
    {
        node = make("ButtonGaugeComponentNode", readFixture("gui/gauges/button_gauge.gut"),
                    &GuiNode::asButtonGaugeComponent);
        // On a failed load the scene stays half built, with `finger` null as well. Each test
        // therefore starts with ASSERT_TRUE(scene.node) before it touches anything else.
        if (!node) {
            return;
        }
        // Layout and a first update of zero seconds run before the listeners are attached, so
        // nothing they may report ends up in the recorders.
        node->relayoutRecursive();
        node->updateRecursive(0.0f, true);
        node->addListener(&recorder);
        buttonNode().addListener(&otherListener);
        finger = std::make_unique<ScriptedTouchDriver>(*buttonNode().getCollisionNode());
    }

    tvn::gui::ButtonComponentNode& buttonNode() const
    {
        // Looks the button up afresh by its key and checks nothing on the way, so it may be called
        // only when `node` is set and the fixture has a button under the key \"button\".
        return *node->findChildByKey(orlet::OlQID("button"))->asButtonComponent();
    }
    float gaugeFraction() const { return node->getGauge()->getFraction(); }
    bool buttonHeard(const std::string& event)
    {
        for (const std::string& line : buttonLog.lines()) {
            // A prefix match, so callers can leave out parameter and position. \"onButtonClicked\"
            // does not match \"onButtonClickCancelled\": the two part after \"onButtonClick\". The
            // log is not cleared by these tests, so the answer covers the whole life of the scene.
            if (line.rfind(event, 0) == 0) {
                return true;
            }
        }
        return false;
    }
};

TEST(ButtonGauge, HalfHoldCancels)
{
    ButtonGaugeScene scene;
    ASSERT_TRUE(scene.node);
    scene.finger->press();
    // The fixture's press time is 10 s, so 5 s fill the gauge to 5 / 10 = 0.5.
    scene.finger->hold(5.0f);
    EXPECT_NEAR(scene.gaugeFraction(), 0.5f, 0.01f);
    scene.finger->release();
    EXPECT_EQ(scene.recorder.events, (std::vector<std::string>{"down", "cancelled"}));
    EXPECT_EQ(scene.gaugeFraction(), 0.0f);
    EXPECT_EQ(scene.recorder.values.back(), 0.0f);
    // The release reached the button's other listener only as a cancelled
    // click.
    EXPECT_TRUE(scene.buttonHeard("onButtonClickCancelled"));
    EXPECT_FALSE(scene.buttonHeard("onButtonClicked"));

    // Held for the whole press time: completed once, the gauge back to 0,
    // and the release that follows cancels nothing.
    scene.recorder.events.clear();
    scene.finger->press();
    // 10.1 s is just past the press time. The gauge must be empty again straight away, with the
    // button still held.
    scene.finger->hold(10.1f);
    EXPECT_EQ(scene.gaugeFraction(), 0.0f);
    // Holding on after completion would show up as a second \"completed\" in the list if the hold
    // were counted again.
    scene.finger->hold(1.0f);
    scene.finger->release();
    EXPECT_EQ(scene.recorder.events, (std::vector<std::string>{"down", "completed"}));
    EXPECT_EQ(scene.gaugeFraction(), 0.0f);
    // The button's log still holds the first hold too, so this covers both: neither the cancelled
    // nor the completed hold reached the other listener as a click.
    EXPECT_FALSE(scene.buttonHeard("onButtonClicked"));
}

TEST(ButtonGauge, FillsWithHoldAndEmptiesWhenSlidOff)
{
    ButtonGaugeScene scene;
    ASSERT_TRUE(scene.node);
    EXPECT_EQ(scene.node->getHoldTime(), 0.0f);
    scene.finger->press();
    // 2.5 s of 10 s give 0.25, which the node's progress, the gauge and the last value sent to the
    // listener must all agree on.
    scene.finger->hold(2.5f);
    EXPECT_NEAR(scene.node->getHoldTime(), 2.5f, 1e-3f);
    EXPECT_NEAR(scene.node->getProgress(), 0.25f, 1e-3f);
    EXPECT_NEAR(scene.gaugeFraction(), 0.25f, 0.01f);
    EXPECT_NEAR(scene.recorder.values.back(), 0.25f, 0.01f);

    scene.finger->slideOut();
    // Sliding off ends the hold with \"out\" alone; \"cancelled\" belongs to a release before the
    // press time is up.
    EXPECT_EQ(scene.recorder.events, (std::vector<std::string>{"down", "out"}));
    EXPECT_EQ(scene.gaugeFraction(), 0.0f);
    EXPECT_EQ(scene.node->getHoldTime(), 0.0f);
    EXPECT_EQ(scene.node->getProgress(), 0.0f);

    // With no press time the gauge does not fill and there is no progress.
    scene.node->setPressTime(0.0f);
    scene.finger->press();
    scene.finger->hold(0.5f);
    EXPECT_EQ(scene.gaugeFraction(), 0.0f);
    EXPECT_EQ(scene.node->getProgress(), 0.0f);
}

TEST(ButtonGauge, SettingsReachButtonAndCopies)
{
    ButtonGaugeScene scene;
    ASSERT_TRUE(scene.node);
    EXPECT_EQ(scene.node->getKind(), 36);
    EXPECT_EQ(scene.node->getPressTime(), 10.0f);
    EXPECT_EQ(scene.node->getButton(), scene.buttonNode().asButtonFace());
    // The press time is kept in step with the long-press time of the button's hit area: 10 after
    // loading, and 4 once setPressTime has run.
    EXPECT_EQ(scene.buttonNode().getCollisionNode()->getLongPressTime(), 10.0f);
    // The gauge keeps its button's clicks cancelled from the start, which is why a release reaches
    // other listeners as onButtonClickCancelled.
    EXPECT_TRUE(scene.buttonNode().isClickCancelled());
    scene.node->setPressTime(4.0f);
    EXPECT_EQ(scene.buttonNode().getCollisionNode()->getLongPressTime(), 4.0f);

    // Disabling is passed on to the button, while the node's own isEnabled still answers true.
    // Callers who want to know whether the gauge can be pressed have to ask the button.
    scene.node->setEnabled(false);
    EXPECT_FALSE(scene.buttonNode().isButtonEnabled());
    EXPECT_TRUE(scene.node->isEnabled());

    // Cloned after the change to 4 s, so finding 4 in the copy shows that the current setting was
    // taken and not the fixture's 10.
    std::unique_ptr<GuiNode> copy(scene.node->clone(nullptr));
    ButtonGaugeComponentNode* cloned = copy->asButtonGaugeComponent();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getPressTime(), 4.0f);
    // The null check has to come first, because a null button would also differ from the
    // original's and pass the next line. The copy must refer to its own button and gauge, or
    // holding one would drive the other.
    ASSERT_NE(cloned->getButton(), nullptr);
    EXPECT_NE(cloned->getButton(), scene.node->getButton());
    ASSERT_NE(cloned->getGauge(), nullptr);
    EXPECT_NE(cloned->getGauge(), scene.node->getGauge());
}

} // namespace
} // namespace dravel::test
