// The flowchart's zoom and scrolling over the small chart: a zoom step from
// the minimum to the maximum in the zoom time and the sizes it leaves, the
// day label that slides along the top edge, and the scroll to a scene whose
// route band has no line.
#include <gtest/gtest.h>

#include "FlowchartNavFixture.h"

namespace dravel::test::menus::flowchart {
namespace {

class FlowchartZoom : public FlowchartNavFixture {};

TEST_F(FlowchartZoom, ReachesLimitInZoomTime)
{
    load();
    open({routeTitle(0, 4, 0)});
    ASSERT_FLOAT_EQ(menu_.chartScale(), 0.5f) << "outside the story the chart opens at the minimum";
    const float width = node("flw_main")->getSize()[0];
    const float height = node("flw_main")->getSize()[1];
    scroll()->setScrollPosition(-50.0f, -40.0f);

    EXPECT_TRUE(menu_.startZoom(1.0f));
    ASSERT_TRUE(menu_.zooming());
    EXPECT_TRUE(menu_.startZoom(-1.0f)) << "a zoom running answers true";
    const float expected[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (const float scale : expected) {
        menu_.update(0.05f);
        EXPECT_NEAR(menu_.chartScale(), scale, 1e-5f);
        EXPECT_NEAR(node("day_text")->getScale()[0], scale, 1e-5f);
    }
    EXPECT_TRUE(menu_.zooming()) << "the limit shows in the next frame";
    menu_.update(0.05f);
    EXPECT_FALSE(menu_.zooming());
    EXPECT_FLOAT_EQ(menu_.chartScale(), 1.0f) << "stopped there";

    // At the maximum the chart has no end space; the view keeps its x and
    // goes to the top; the cursor keeps its size on screen.
    EXPECT_FLOAT_EQ(node("flowchart")->getSize()[0], width);
    EXPECT_FLOAT_EQ(node("flowchart")->getSize()[1], height);
    float x = 0.0f;
    float y = 0.0f;
    scroll()->getScrollPosition(x, y);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(node("cursor")->getScale()[0], 1.0f);

    // A further zoom in does nothing; a zoom out runs back to the minimum,
    // where the chart is one end space wider than its scaled size.
    EXPECT_TRUE(menu_.startZoom(1.0f));
    EXPECT_FALSE(menu_.zooming());
    EXPECT_TRUE(menu_.startZoom(-1.9f)) << "truncated to -1";
    frames(20, 0.05f);
    EXPECT_FLOAT_EQ(menu_.chartScale(), 0.5f);
    EXPECT_FLOAT_EQ(node("flowchart")->getSize()[0], 100.0f + width * 0.5f);
    EXPECT_FLOAT_EQ(node("cursor")->getScale()[0], 2.0f);
    EXPECT_TRUE(menu_.startZoom(0.9f));
    EXPECT_FALSE(menu_.zooming()) << "a wheel value below 1 starts nothing";
}

TEST_F(FlowchartZoom, DayLabelPushedByNextLine)
{
    narrowView(50.0f);
    load();
    open({routeTitle(0, 4, 0), routeTitle(2, 4, 11)});
    GuiNode* label = node("day03");
    const float line3 = node("day_line3")->getPosition()[0];
    const float line4 = node("day_line4")->getPosition()[0];
    const float width = label->getSize()[0] * label->getScale()[0];
    ASSERT_GT(line4 - width, line3 + 40.0f);
    const float scale = node("day_text")->getScale()[0];
    const struct {
        float left; // the view's left edge in chart units
        float x;    // where the label stands
    } cases[] = {
        {0.0f, line3 + 40.0f},                  // in its column
        {line3 + 60.0f, line3 + 60.0f},         // stuck to the left edge
        {line4 - width + 50.0f, line4 - width}, // pushed by the next line
    };
    for (const auto& c : cases) {
        scroll()->setScrollPosition(-c.left * scale, 0.0f);
        menu_.updateStickyLabels();
        EXPECT_FLOAT_EQ(label->getPosition()[0], c.x) << c.left;
        EXPECT_FLOAT_EQ(label->getPosition()[1], 0.0f);
    }
    // The prologue's label sits at the left edge while the view is left of
    // day 2; route 2's at its first day's line, never left of the view.
    EXPECT_FALSE(shown(node("route_prologue"))) << "no prologue scene open";
    EXPECT_TRUE(shown(node("route_lisset")));
    EXPECT_FLOAT_EQ(node("route_lisset")->getPosition()[0], line4 - width + 50.0f);
}

TEST_F(FlowchartZoom, MissingBandLineScrollsButtonAlone)
{
    // Route 0's band line is gone from the layout.
    node("route_line01")->setName(orlet::OlQID("gone"));
    narrowView(200.0f);
    load();
    open({routeTitle(0, 4, 0)});
    click("03day_0route_00");
    scroll()->setAnimatedScrollToNode(false);
    scroll()->setScrollPosition(0.0f, 0.0f);
    menu_.setFocusScroll();
    float x = 0.0f;
    float y = 0.0f;
    scroll()->getScrollPosition(x, y);
    const GuiNode* button = node("03day_0route_00");
    const float right = (button->getPosition()[0] + button->getSize()[0]) * menu_.chartScale();
    EXPECT_LE(right, -x + 200.0f) << "the button is in view";
    EXPECT_GT(right, -x + 100.0f) << "brought only as far as it must";
}

} // namespace
} // namespace dravel::test::menus::flowchart
