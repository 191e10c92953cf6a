/*
 * Exercises the show and hide animations a WidgetNode runs from the manager's custom animation
 * table, looked up by the node's style and show/hide type. Each test builds a hidden panel,
 * usually fills the table, then alternates show or hide calls with frames at chosen clock times
 * and compares alpha, offset and style state with hand-worked values. Progress follows the
 * manager's clock, so the times passed to the panel must rise through a test. The last test checks
 * the easing curves alone, without a node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../../support/CapturingSink.h"
#include "../component/ComponentSceneSupport.h"
#include "../../../tvngui/src/component/CustomAnimation.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/node/ImageNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test {
namespace {

using tvn::gui::CustomAnimationRecord;
using tvn::gui::WidgetNode;
using tvn::gui::WidgetStyleState;

// A hidden widget node "panel" tagged "dialog" at (100, 40) sized 200 × 100,
// listening to its timeline as after a relayout, with the given style and
// show/hide type.
struct StyledPanel : ComponentScene {
    std::unique_ptr<WidgetNode> node;

    StyledPanel(std::int32_t style, std::int32_t type)
    {
        node = std::make_unique<WidgetNode>(widget.get(), nullptr);
        node->loadLayout(
            read("<WidgetNode><Name>panel</Name><Tag>dialog</Tag><Position><X>100</X><Y>40</Y>"
                 "</Position><Size><W>200</W><H>100</H></Size><Children/></WidgetNode>"));
        node->relayoutRecursive();
        node->setStyle(style);
        node->setShowHideType(type);
        node->hide(true);
    }

    tvn::gui::CustomAnimation& table() { return *manager->getCustomAnimation(); }
    // Dereferences without a check: the node has no style state when the table holds no entry for
    // its style and type, so call this only after a show that found one.
    const WidgetStyleState& state() const { return *node->getStyleState(); }
    // The manager's clock moved on to `time`, then one frame of the node.
    void at(float time)
    {
        // The manager takes a step, not an absolute time, so the step is the distance from its
        // current total. The two calls below pass zero because the animation reads the clock, not
        // the frame's delta.
        manager->update(time - manager->getTotalTime());
        node->advanceTimeLineRecursive(0.0f, false);
        node->updateRecursive(0.0f, false);
    }
};

// Sets no easing, so the default applies, which these tests rely on being linear. With fade on,
// alpha equals progress and can stand in for it.
CustomAnimationRecord linearRecord(std::int32_t type, float duration)
{
    CustomAnimationRecord record;
    record.type = type;
    record.duration = duration;
    record.fade = true;
    return record;
}

TEST(WidgetStyle, HideResumesShowProgress)
{
    StyledPanel panel(9, 0);
    const CustomAnimationRecord fade = linearRecord(CustomAnimationRecord::kTypeNone, 0.5f);
    // The same record goes in twice, so show and hide both last 0.5 s and mirror each other.
    panel.table().setEntry(9, 0, fade, fade);
    panel.at(1.0f);
    panel.node->showWithLabel({}, true);
    ASSERT_NE(panel.node->getStyleState(), nullptr);
    EXPECT_NEAR(panel.state().startTime, 1.0f, 1e-5f);

    panel.at(1.2f);
    // 0.2 s of 0.5 s has passed, so progress is 0.4.
    EXPECT_NEAR(panel.node->getAlpha(), 0.4f, 1e-5f);
    panel.node->hideWithLabel({}, true);
    EXPECT_EQ(panel.state().phase, WidgetStyleState::kHiding);
    EXPECT_EQ(panel.state().direction, -1);
    // A hide from alpha 0.4 must look as if 0.3 s of its 0.5 s were already over, so its start is
    // put back to 1.2 - 0.3 = 0.9. The formula gives the same: 2.4 - 0.5 - 1.0.
    EXPECT_NEAR(panel.state().startTime, 2.0f * 1.2f - 0.5f - 1.0f, 1e-5f);
    EXPECT_NEAR(panel.node->getAlpha(), 0.4f, 1e-5f) << "the hide goes on from where the show was";

    // And back: a show during the hide resumes from the hide's point.
    panel.at(1.3f);
    EXPECT_NEAR(panel.node->getAlpha(), 0.2f, 1e-5f);
    panel.node->showWithLabel({}, true);
    EXPECT_EQ(panel.state().phase, WidgetStyleState::kShowing);
    // The hide has run 0.4 s since 0.9, leaving 0.1 s worth of show: the new start is 1.3 - 0.1 =
    // 1.2.
    EXPECT_NEAR(panel.state().startTime, 2.0f * 1.3f - 0.5f - 0.9f, 1e-5f);
    EXPECT_NEAR(panel.node->getAlpha(), 0.2f, 1e-5f);
}

TEST(WidgetStyle, SlideShowsFromItsOffsetAlongTheEasedProgress)
{
    StyledPanel panel(1, 1);
    panel.table().registerDefaults();
    panel.at(2.0f);
    {
        // Info level holds for this block only, so that the sink receives the show message.
        ScopedLogThreshold threshold(orlet::OlLogLevel::Info);
        CapturingSink sink;
        panel.node->showWithLabel({}, true);
        EXPECT_TRUE(sink.contains("[tvngui] show style(auto) : panel[dialog] 1"))
            << ::testing::PrintToString(sink.texts());
    }
    // No frame has run since the show call, so these values prove that the call itself puts the
    // node at the animation's start.
    EXPECT_EQ(panel.node->getCenter(), (tvn::gui::IGuiNode::Pair{100.0f, 50.0f})) << "scaled about its middle";
    EXPECT_EQ(panel.node->getStyleOffset(), (tvn::gui::IGuiNode::Pair{-200.0f, 0.0f}));
    EXPECT_EQ(panel.node->getAlpha(), 0.0f);
    const float startX = panel.node->getWorldMatrix().at(0, 3);

    // A third of the 0.3 s: the sine ease-out is at one half.
    panel.at(2.1f);
    // sin(1/3 × 90°) = 0.5, so half of the -200 offset is left.
    EXPECT_NEAR(panel.node->getStyleOffset()[0], -100.0f, 1e-3f);
    EXPECT_NEAR(panel.node->getAlpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(panel.node->getWorldMatrix().at(0, 3) - startX, 100.0f, 1e-3f) << "the offset moves the drawing";

    // 0.35 s after the start, past the 0.3 s duration, so the values must be exact end values.
    panel.at(2.35f);
    EXPECT_EQ(panel.node->getStyleOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f}));
    EXPECT_EQ(panel.node->getAlpha(), 1.0f);
    EXPECT_EQ(panel.state().phase, WidgetStyleState::kShown);
    EXPECT_EQ(panel.state().direction, 0);
    EXPECT_TRUE(tvn::gui::isZeroId(panel.node->getShowLabel())) << "the show completed";
}

TEST(WidgetStyle, FadeReachesChildrenAndTheHideEndsHidden)
{
    StyledPanel panel(1, 0);
    panel.table().registerDefaults();
    auto* picture = new tvn::gui::ImageNode(panel.widget.get(), panel.node.get());
    // The panel owns the picture from here on, so the raw pointer is never deleted by the test.
    panel.node->appendChild(picture, false);
    auto childAlpha = [picture] { return picture->getColorMatrixRef()->at(3, 3); };

    panel.at(1.0f);
    panel.node->showWithLabel({}, true);
    EXPECT_EQ(childAlpha(), 0.0f);
    panel.at(1.1f);
    EXPECT_NEAR(childAlpha(), 0.5f, 1e-5f);
    panel.at(1.3f);
    EXPECT_EQ(childAlpha(), 1.0f);

    panel.node->hideWithLabel({}, true);
    EXPECT_TRUE(panel.node->isVisible()) << "visible while it fades out";
    panel.at(1.4f);
    // The hide runs the same curve backwards: 0.1 s of 0.3 s leaves progress 2/3, and sin(60°) is
    // about 0.866.
    EXPECT_NEAR(panel.node->getAlpha(), std::sin(2.0f / 3.0f * 3.14159265f / 2.0f), 1e-5f);
    panel.at(1.6f);
    EXPECT_EQ(panel.node->getAlpha(), 0.0f);
    EXPECT_FALSE(panel.node->isVisible());
    EXPECT_TRUE(tvn::gui::isZeroId(panel.node->getHideLabel()));
    EXPECT_EQ(panel.state().phase, WidgetStyleState::kHidden);
}

TEST(WidgetStyle, CallbackRecordWithoutCallbackNeverEnds)
{
    StyledPanel panel(9, 0);
    const CustomAnimationRecord empty = linearRecord(CustomAnimationRecord::kTypeCallback, 0.2f);
    panel.table().setEntry(9, 0, empty, empty);
    panel.at(1.0f);
    panel.node->showWithLabel({}, true);
    // Four seconds on, far beyond the record's 0.2 s, so duration alone does not finish a callback
    // record.
    panel.at(5.0f);
    EXPECT_EQ(panel.state().phase, WidgetStyleState::kShowing);
    EXPECT_EQ(panel.state().direction, 1);
    EXPECT_EQ(panel.state().progress, 0.0f);
    EXPECT_EQ(panel.node->getStyleOffset(), (tvn::gui::IGuiNode::Pair{0.0f, 0.0f}));
    EXPECT_FALSE(tvn::gui::isZeroId(panel.node->getShowLabel())) << "the show never completes";
}

TEST(WidgetStyle, EntryReplacedWhileRunning)
{
    StyledPanel panel(9, 0);
    const CustomAnimationRecord slide = [] {
        CustomAnimationRecord record = linearRecord(CustomAnimationRecord::kTypeSlide, 1.0f);
        record.offsetX = -100;
        return record;
    }();
    panel.table().setEntry(9, 0, slide, slide);
    panel.at(1.0f);
    panel.node->showWithLabel({}, true);

    // The running style reads the new records; it does not keep freed ones.
    CustomAnimationRecord wider = slide;
    wider.offsetX = 300;
    // Replaced in mid-show, with no new show call afterwards.
    panel.table().setEntry(9, 0, wider, wider);
    panel.at(1.5f);
    // Halfway through 1 s, half of 300 remains; the old record would have given -50.
    EXPECT_NEAR(panel.node->getStyleOffset()[0], 150.0f, 1e-3f);
}

TEST(WidgetStyle, MissingSetShowsAndHidesWithoutAnimation)
{
    // The table is left unfilled, so style 7 with type 3 finds nothing.
    StyledPanel panel(7, 3);
    panel.node->showWithLabel({}, true);
    EXPECT_TRUE(panel.node->isVisible());
    EXPECT_EQ(panel.node->getStyleState(), nullptr);
    panel.node->hideWithLabel({}, true);
    EXPECT_TRUE(panel.node->isVisible()) << "nothing ends the hide";
    EXPECT_EQ(panel.node->getAlpha(), 1.0f);
}

TEST(WidgetStyle, EasingNumbers)
{
    struct Point {
        std::int32_t easing;
        float x;
        float value;
    };
    // From the curves' formulas; the second x reaches the other branch of
    // the split curves.
    const Point points[] = {
        {1, 0.25f, 0.382683f},  {1, 0.75f, 0.923880f},  {2, 0.25f, 0.076120f},  {2, 0.75f, 0.617317f},
        {3, 0.25f, 0.146447f},  {4, 0.25f, 0.146447f},  {5, 0.25f, 0.015625f},  {6, 0.25f, 0.578125f},
        {7, 0.25f, 0.0625f},    {7, 0.75f, 0.9375f},    {8, 0.25f, 0.027344f},  {9, 0.25f, 0.472656f},
        {9, 0.75f, 0.972656f},  {10, 0.25f, 0.117188f}, {10, 0.75f, 0.882813f}, {11, 0.25f, 0.031754f},
        {12, 0.25f, 0.661438f}, {13, 0.25f, 0.066987f}, {13, 0.75f, 0.933013f}, {14, 0.25f, 0.005524f},
        {15, 0.25f, 0.823223f}, {16, 0.25f, 0.015625f}, {16, 0.75f, 0.984375f}, {0, 0.25f, 0.25f},
        {17, 0.25f, 0.25f},     {-1, 0.75f, 0.75f},
    };
    for (const Point& point : points) {
        // The tolerance covers the table's six decimals. Easings 0, 17 and -1 must return x
        // unchanged.
        EXPECT_NEAR(WidgetNode::styleEase(point.easing, point.x), point.value, 2e-6f)
            << point.easing << " at " << point.x;
    }
    // Easings 3 and 4 must agree exactly, both ends included, not just within a tolerance.
    for (float x : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
        EXPECT_EQ(WidgetNode::styleEase(3, x), WidgetNode::styleEase(4, x)) << x;
    }
}

} // namespace
} // namespace dravel::test
