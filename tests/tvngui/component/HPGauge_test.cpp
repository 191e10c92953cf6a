// The HP gauge: its named children, rates and colours from layout, the
// colour by rate, the values' caps, numbers that count along with an
// animating gauge, and the change label with the flash standing in for it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ButtonTestSupport.h"
#include "GaugeTestSupport.h"
#include "../../../tvngui/src/component/HPGaugeComponentNode.h"
#include "../../../tvngui/src/node/NumericalNode.h"

namespace dravel::test::gauge {
namespace {

using tvn::gui::HPGaugeComponentNode;
using Rgb = tvn::gui::IGuiNode::Rgb;

// The fixture HP gauge with `extra` before its closing tag, laid out.
std::unique_ptr<HPGaugeComponentNode> makeHPGauge(ComponentScene& scene, const std::string& extra = {})
{
    std::string xml = gaugeFixture("hp_gauge.gut");
    // The extra elements go in front of the last closing tag, so they end up as direct children of
    // the gauge element, after all the fixture's own. The fixture must contain that tag: without
    // it rfind gives npos and insert throws.
    xml.insert(xml.rfind("</HPGaugeComponentNode>"), extra);
    auto hp = scene.make("HPGaugeComponentNode", xml, &tvn::gui::GuiNode::asHPGaugeComponent);
    if (hp != nullptr) {
        hp->relayoutRecursive();
    }
    // Null goes through to the caller, so each test asserts on the result before using it.
    return hp;
}

std::string numberText(const tvn::gui::NumericalNode* node)
{
    // A missing number node yields a text no count can equal, so a comparison fails with a
    // readable message instead of dereferencing null.
    return node != nullptr ? node->getText() : "(none)";
}

TEST(HPGauge, RateColours)
{
    ComponentScene scene;
    auto hp = makeHPGauge(scene);
    ASSERT_NE(hp, nullptr);
    ASSERT_NE(hp->getGaugeNode(), nullptr);
    // With a maximum of 100 the currents below read directly as percentages, and none of them is
    // capped.
    hp->setMax(100.0f);

    const Rgb up{0.0f, 1.0f, 0.0f};
    const Rgb down{1.0f, 0.0f, 0.0f};
    const Rgb normal{0.0f, 0.0f, 0.0f}; // unreadable in the layout
    struct Case {
        float current;
        Rgb colour;
    };
    // Both thresholds are strict. The layout's up rate is 0.5 and its down rate 0.2, so 60 (0.6)
    // is up and 10 (0.1) is down, while exactly 50 and exactly 20 stay normal. The order also
    // matters: 50 follows an up value and 20 a down value, which shows that the normal colour is
    // set again.
    const Case cases[] = {{60.0f, up}, {50.0f, normal}, {30.0f, normal}, {10.0f, down}, {20.0f, normal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // Without animation the fraction, colour and numbers can be checked at once, with no frame
        // run in between.
        hp->setCurrent(c.current, false);
        EXPECT_EQ(hp->getGaugeNode()->getMulColor(), c.colour);
        EXPECT_FLOAT_EQ(hp->getGaugeNode()->getFraction(), c.current / 100.0f);
        EXPECT_EQ(numberText(hp->getNumberNode()), std::to_string(static_cast<int>(c.current)));
        EXPECT_EQ(numberText(hp->getMaxNumberNode()), "100");
    }
}

TEST(HPGauge, LayoutRatesOffAndWhiteByDefault)
{
    ComponentScene scene;
    auto hp = makeHPGauge(scene);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->getNumberNode()->getName(), orlet::OlQID("now"));
    EXPECT_EQ(hp->getMaxNumberNode()->getName(), orlet::OlQID("all"));
    EXPECT_FLOAT_EQ(hp->getUpRate(), 0.5f);
    EXPECT_FLOAT_EQ(hp->getDownRate(), 0.2f);
    EXPECT_EQ(hp->getDownColor(), (HPGaugeComponentNode::ColorBytes{255, 0, 0}));

    // A copy finds its own children by name and takes rates and colours,
    // not the values.
    hp->setCurrent(70.0f, false);
    std::unique_ptr<tvn::gui::GuiNode> cloned(hp->clone(nullptr));
    HPGaugeComponentNode* copy = cloned->asHPGaugeComponent();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getGaugeNode(), nullptr);
    // If both shared one gauge node, changing the copy would move the source's bar.
    EXPECT_NE(copy->getGaugeNode(), hp->getGaugeNode());
    EXPECT_EQ(copy->getMaxNumberNode()->getName(), orlet::OlQID("all"));
    EXPECT_EQ(copy->getCurrent(), 0.0f);
    EXPECT_FLOAT_EQ(copy->getUpRate(), 0.5f);
    EXPECT_EQ(copy->getNormalColor(), (HPGaugeComponentNode::ColorBytes{0, 0, 0}));

    // Without rates and colours: always the normal colour, white.
    auto bare = scene.make("HPGaugeComponentNode",
                           "<HPGaugeComponentNode xmlns:xsi=\"x\"><Name>hp</Name><Children><GaugeComponentNode>"
                           "<Name>bar</Name></GaugeComponentNode></Children><GaugeName>bar</GaugeName>"
                           "</HPGaugeComponentNode>",
                           &tvn::gui::GuiNode::asHPGaugeComponent);
    ASSERT_NE(bare, nullptr);
    bare->relayoutRecursive();
    ASSERT_NE(bare->getGaugeNode(), nullptr);
    // The layout names no number nodes, so these calls also show that a change of value copes with
    // their absence.
    for (const float current : {0.0f, 100.0f}) {
        bare->setCurrent(current, false);
        EXPECT_EQ(bare->getGaugeNode()->getMulColor(), (Rgb{1.0f, 1.0f, 1.0f}));
    }
    EXPECT_EQ(bare->getNumberNode(), nullptr);
}

TEST(HPGauge, ValuesCapAtMaxOnly)
{
    ComponentScene scene;
    auto hp = makeHPGauge(scene);
    ASSERT_NE(hp, nullptr);
    // No setMax comes first, so the cap of 100 is the maximum the gauge has straight from its
    // layout.
    hp->setCurrent(150.0f, false);
    EXPECT_EQ(hp->getCurrent(), 100.0f);
    hp->setCurrent(-10.0f, false);
    EXPECT_EQ(hp->getCurrent(), -10.0f) << "no lower bound";
    hp->setCurrent(80.0f, false);
    // Lowering the maximum pulls the current value down with it, 80 to 50, so the bar is full at
    // 50 / 50.
    hp->setMax(50.0f);
    EXPECT_EQ(hp->getCurrent(), 50.0f);
    EXPECT_EQ(numberText(hp->getMaxNumberNode()), "50");
    EXPECT_EQ(hp->getGaugeNode()->getFraction(), 1.0f);
    // A maximum of zero would make the fraction 0 / 0, which is NaN and equals nothing; it has to
    // come out as exactly 0.
    hp->setMax(0.0f);
    EXPECT_EQ(hp->getCurrentFraction(), 0.0f);
    EXPECT_EQ(hp->getGaugeNode()->getFraction(), 0.0f);
}

TEST(HPGauge, NumbersFollowAnimatingGauge)
{
    ComponentScene scene;
    auto hp = makeHPGauge(scene);
    ASSERT_NE(hp, nullptr);
    GaugeRecorder listener;
    hp->addListener(&listener);
    hp->setMax(100.0f);
    // The stored value changes at once and only the display lags: getCurrent gives 40 while the
    // number still reads 0.
    hp->setCurrent(40.0f, true);
    EXPECT_EQ(numberText(hp->getNumberNode()), "0") << "the gauge animates: the count follows it";
    EXPECT_EQ(hp->getCurrent(), 40.0f);

    // The gauge eases over half a second; a frame runs the HP gauge's hook
    // before its child's, so the count trails the gauge by one frame.
    for (int frame = 0; frame < 3; ++frame) {
        hp->preUpdateRecursive(0.1f, true);
    }
    const int midway = std::stoi(numberText(hp->getNumberNode()));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    // Eight frames make 0.8 s in all, past the half second of easing and the one frame the count
    // trails, so the number must have settled on 40.
    for (int frame = 0; frame < 5; ++frame) {
        hp->preUpdateRecursive(0.1f, true);
    }
    EXPECT_EQ(numberText(hp->getNumberNode()), "40");
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.back().node, hp.get()) << "the gauge's changes come as the HP gauge's";
    EXPECT_FLOAT_EQ(listener.calls.back().value, 0.4f);

    // A gauge that does not animate: the numbers jump.
    hp->getGaugeNode()->setEffectType(0);
    // Animation is still requested here, but no frame runs before the checks, so number and bar
    // must both arrive within this call.
    hp->setCurrent(70.0f, true);
    EXPECT_EQ(numberText(hp->getNumberNode()), "70");
    EXPECT_FLOAT_EQ(hp->getGaugeNode()->getFraction(), 0.7f);
}

// Arming takes two things together: a noticed show style other than the plain one, and an animated
// change. The first half leaves out one at a time; the second steps the armed flash through its
// states.
TEST(HPGauge, FlashArmedOnlyAfterStyledShow)
{
    using tvn::gui::IGuiNode;
    ComponentScene scene;
    auto hp = makeHPGauge(scene);
    ASSERT_NE(hp, nullptr);

    hp->setCurrent(10.0f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle) << "no show yet";
    hp->noticeShowStyle(HPGaugeComponentNode::kPlainShowStyle);
    hp->addCurrent(5.0f);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle) << "a plain show allows nothing";

    hp->noticeShowStyle(3);
    hp->setCurrent(20.0f, false);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle) << "not animated: no label, no flash";
    hp->setCurrent(30.0f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashArmed);

    // Armed, flashing from half white, fading, then cleared.
    hp->advanceTimeLineRecursive(0.1f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashRunning);
    EXPECT_EQ(hp->getAddColor(), (IGuiNode::Rgb{0.0f, 0.0f, 0.0f}));
    // A step of zero time exposes the starting colour. The 0.1 s before it only moved the flash
    // from armed to running and used up none of the fade.
    hp->advanceTimeLineRecursive(0.0f, true);
    EXPECT_FLOAT_EQ(hp->getAddColor()[0], 0.5f);
    hp->advanceTimeLineRecursive(0.1f, true);
    // The factor 1 - sqrt(0.5) is about 0.293, so the channel has dropped from 0.5 to about 0.146.
    EXPECT_NEAR(hp->getAddColor()[1], (1.0f - std::sqrt(0.5f)) * 0.5f, 1e-6f);
    // The fade has now run 0.25 s and the added colour is down to zero, yet the state is only
    // ending; it takes one more advance to become idle.
    hp->advanceTimeLineRecursive(0.15f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashEnding);
    EXPECT_NEAR(hp->getAddColor()[2], 0.0f, 1e-6f);
    hp->advanceTimeLineRecursive(0.1f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle);
    EXPECT_EQ(hp->getAddColor(), (IGuiNode::Rgb{0.0f, 0.0f, 0.0f}));

    hp->setLabelOff(true);
    // This change is animated like the one from 20 to 30 that armed the flash.
    hp->setCurrent(40.0f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle) << "label off: neither label nor flash";
}

TEST(HPGauge, ChangeLabelPlaysInsteadOfFlash)
{
    ComponentScene scene;
    // Only "on_start" exists: a fraction change looks for "change_start".
    auto hp = makeHPGauge(scene, button::stateTimeLine({{"on_start", 0.0f, 1.0f, 0.0f}}));
    ASSERT_NE(hp, nullptr);
    hp->noticeShowStyle(1);
    // The change by value finds "on_start" in the time line, so the label plays and the flash
    // stays idle.
    hp->setCurrent(50.0f, true);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashIdle);
    // The fraction is turned into a value, 0.25 of 100 giving 25. Its own label is absent, so the
    // flash is armed although "on_start" exists.
    hp->setCurrentFraction(0.25f, true);
    EXPECT_EQ(hp->getCurrent(), 25.0f);
    EXPECT_EQ(hp->getFlashState(), HPGaugeComponentNode::kFlashArmed);
}

} // namespace
} // namespace dravel::test::gauge
