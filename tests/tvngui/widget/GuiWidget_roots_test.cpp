// Widgets read from a layer through their manager's menu loader: what the
// roots, assets and timelines are made from, the draw order of the roots,
// and which hit areas take part in input registration.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../GuiDrawRecorder.h"
#include "../timeline/TimeLineTestSupport.h"
#include "WidgetTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::widget {
namespace {

using tvn::gui::CollisionNode;
using tvn::gui::WidgetNode;

// "in" plays from the start; "idle" is a range further on.
std::string twoRangeTimeLine()
{
    // "in" covers 0 to 30 and "idle" 40 to 50. The ranges do not touch, so a timeline left in
    // "idle" cannot be mistaken for one rewound to 0.
    return xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end"),
                                             xmlLabel(40, "Play", "idle"), xmlLabel(50, "Stop", "idle_end")})});
}

// Roots "a" (Tag "ta"), "b" (untagged, with a timeline) and "c" (Tag "tc").
std::string threeRootLayer()
{
    // The width stands before the height because a height is only read after a width;
    // Widget.HeightIsReadOnlyAfterTheWidth shows the other orders.
    return "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>720</ResolutionHeight>"
           "<ImageAssets><ImageAsset><Label>bg</Label></ImageAsset></ImageAssets>" +
           twoRangeTimeLine() +
           "<Widgets><WidgetNode><Name>a</Name><Tag>ta</Tag></WidgetNode>"
           "<WidgetNode><Name>b</Name><Children/>" +
           twoRangeTimeLine() + "</WidgetNode><WidgetNode><Name>c</Name><Tag>tc</Tag></WidgetNode></Widgets></Layer>";
}

// Names in index order, which is also the draw order. The order changes when an update sorts the
// roots by priority.
std::vector<std::string> rootNames(const tvn::gui::GuiWidget& widget)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < widget.getRootCount(); ++i) {
        names.emplace_back(widget.getRoot(i)->getName().c_str());
    }
    return names;
}

// Gives every root a recording child named after the root.
void recordRoots(tvn::gui::GuiWidget& widget, std::vector<std::string>& log)
{
    // The child takes the root's name now, so its log entries still identify the root after a new
    // priority has moved it to another index.
    for (std::int32_t i = 0; i < widget.getRootCount(); ++i) {
        WidgetNode* root = widget.getRoot(i);
        root->appendChild(new PassRecordingNode(root->getName().c_str(), log), false);
    }
}

TEST(WidgetRoots, LoadedThroughTheManagersLoader)
{
    TestWidget widget = loadWidget(threeRootLayer());
    ASSERT_NE(widget.get(), nullptr);
    EXPECT_EQ(widget->getTransform().getDesignSize(), (std::array<float, 2>{1280.0f, 720.0f}));
    EXPECT_NE(widget->findImageAsset(id("bg")), nullptr);

    ASSERT_EQ(rootNames(*widget.get()), (std::vector<std::string>{"a", "b", "c"}));
    for (std::int32_t i = 0; i < 3; ++i) {
        // Priorities start as the reading order: 0 for "a", 1 for "b", 2 for "c". Later tests
        // build on these values.
        EXPECT_EQ(widget->getRoot(i)->getPriority(), static_cast<std::uint32_t>(i));
        EXPECT_EQ(widget->getRoot(i)->getOwner(), widget.get());
    }
    EXPECT_EQ(widget->getRoot(0)->getTag(), id("ta"));
    // A root without a Tag element gets the all-zero id, which setRootPriority can then select.
    EXPECT_TRUE(tvn::gui::isZeroId(widget->getRoot(1)->getTag()));
    tvn::gui::NodeTimeLine* rootTimeLine = widget->getRoot(1)->getTimeLine();
    ASSERT_NE(rootTimeLine, nullptr);
    EXPECT_EQ(rootTimeLine->getCurrentLabel(), id("in")) << "a root's timeline plays its first label once loaded";

    // The layer's own timeline is only read at load; set-up rewinds it, and
    // does so again on a second set-up.
    tvn::gui::NodeTimeLine* own = widget->getTimeLine();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isPlaying());
    widget->setup(1, false, false, false);
    EXPECT_EQ(own->getCurrentLabel(), id("in"));
    // Moves the timeline away from its start first; otherwise the second set-up would have nothing
    // to rewind and the checks would pass without it.
    ASSERT_TRUE(own->play(id("idle")));
    widget->setup(1, false, false, false);
    EXPECT_EQ(own->getCurrentLabel(), id("in"));
    EXPECT_FLOAT_EQ(own->getTime(), 0.0f);
}

TEST(WidgetRoots, WithoutALoaderOnlyTheDesignSizeIsRead)
{
    ScopedMemoryFiles files;
    files.access.files["layer.gut"] = threeRootLayer();
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("layer.gut", false), tvn::gui::GutDocument::kSuccess);
    // Made directly, without a manager, so there is no menu loader to hand the child elements to.
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget(new tvn::gui::GuiWidget(id("layer")));

    // Load reports failure but keeps what it could read by itself: the size is set, while roots,
    // timeline and assets stay absent.
    EXPECT_FALSE(widget->load(*document.getFirstEntry(), false));
    EXPECT_EQ(widget->getTransform().getDesignSize(), (std::array<float, 2>{1280.0f, 720.0f}));
    EXPECT_EQ(widget->getRootCount(), 0);
    EXPECT_EQ(widget->getTimeLine(), nullptr);
    EXPECT_EQ(widget->findImageAsset(id("bg")), nullptr);
}

TEST(WidgetRoots, DrawOrderFollowsUnsignedPriorityFromTheNextUpdate)
{
    TestWidget widget = loadWidget(threeRootLayer());
    ASSERT_NE(widget.get(), nullptr);
    widget->setup(1, false, false, false);
    std::vector<std::string> log;
    recordRoots(*widget.get(), log);

    // Above every signed value; a signed comparison would draw "a" first.
    widget->setRootPriority(0xFFFFFFFFu, id("ta"));
    widget->setRootPriority(5, id("tc"));
    // Setting a priority does not sort at once. This draw still runs in the loaded order, and it
    // also shows that the draw pass of all roots comes before the first overlay pass.
    widget->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"a:draw", "b:draw", "c:draw", "a:overlay", "b:overlay", "c:overlay"}))
        << "not before the next update";

    widget->update(0.0f, false);
    // Sorted ascending: "b" still has its loaded 1, "c" has 5 and "a" has 0xFFFFFFFF.
    EXPECT_EQ(rootNames(*widget.get()), (std::vector<std::string>{"b", "c", "a"}));
    // The all-zero tag selects only the untagged root.
    widget->setRootPriority(7, {});
    widget->update(0.0f, false);
    EXPECT_EQ(rootNames(*widget.get()), (std::vector<std::string>{"c", "b", "a"}));
    // The priority travels with its root: index 0 now holds "c" and its 5.
    EXPECT_EQ(widget->getRoot(0)->getPriority(), 5u);

    log.clear();
    widget->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"c:draw", "b:draw", "a:draw", "c:overlay", "b:overlay", "a:overlay"}));
}

TEST(WidgetRoots, DrawPassesRunBackShadowRootsOverlaysFront)
{
    TestWidget widget = loadWidget(threeRootLayer());
    ASSERT_NE(widget.get(), nullptr);
    widget->setup(1, true, true, false);
    std::vector<std::string> log;
    recordRoots(*widget.get(), log);
    widget->getBackNode()->appendChild(new PassRecordingNode("back", log), false);
    widget->getFrontNode()->appendChild(new PassRecordingNode("front", log), false);
    // Root "c" is missing from both expected logs below: a hidden root takes part in no pass.
    widget->getRoot(2)->hide(true);

    widget->draw();
    // The back and front trees are only drawn. Overlay and shadow passes are for the roots alone.
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "a:draw", "b:draw", "a:overlay", "b:overlay", "front:draw"}))
        << "no shadow pass without a 3-D view and shadow";

    log.clear();
    // Both settings are made before the shadow pass is expected. It then runs for all visible
    // roots before the first of them is drawn, so no shadow lands on top of a root.
    widget->getTransform().setViewPoint(0.0f, 1.0f);
    widget->getTransform().setShadow(4.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.5f, true);
    widget->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"back:draw", "a:shadow", "b:shadow", "a:draw", "b:draw", "a:overlay",
                                             "b:overlay", "front:draw"}));
}

using WidgetDraw = tvn::gui::test::GuiDrawRecorder;

TEST_F(WidgetDraw, ScissorFollowsTheClipAndNothingIsSetWhenTransparent)
{
    TestWidget widget = makeWidget();
    tvn::gui::WidgetTransform& transform = widget->getTransform();
    transform.setDesignSize(1280.0f, 720.0f, {16.0f, 9.0f});
    // A screen wider than the widest allowed aspect: the used width is cut
    // to 1280 and the design, centred, is clipped to it.
    tvn::gui::WidgetScreenValues wide;
    wide.landscapeForm = {2000, 720};
    // The limit turns the design's 16:9 into a width: 720 * 16 / 9 = 1280. Of the 2000 wide screen
    // 720 is left over, half on each side, hence the scissor's x of 360 below.
    wide.aspectLimitWide = 720;
    transform.fitToScreen(1, wide);
    ASSERT_TRUE(transform.isClipped());

    widget->draw();
    const orlet::dw::OlDwRenderState& state = queue_->getState();
    EXPECT_TRUE(state.scissorEnabled);
    EXPECT_EQ((std::array<int, 4>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight}),
              (std::array<int, 4>{360, 0, 1280, 720}));

    tvn::gui::WidgetScreenValues plain;
    plain.landscapeForm = {1280, 720};
    // Same shape as the design, so nothing is clipped. The draw must switch the scissor off again
    // and not leave the previous one in the queue's state.
    transform.fitToScreen(1, plain);
    widget->draw();
    EXPECT_FALSE(queue_->getState().scissorEnabled);

    // Clipped again, so a draw that got as far as the scissor would enable it. With the opacity at
    // 0 the state left by the plain draw has to survive.
    transform.fitToScreen(1, wide);
    transform.setOpacity(0.0f);
    widget->draw();
    EXPECT_FALSE(queue_->getState().scissorEnabled) << "a transparent widget leaves the queue alone";
}

TEST(WidgetRoots, OnlyVisibleRootHitAreasOfAnOpenedWidgetRegister)
{
    TestWidget widget = loadWidget(threeRootLayer());
    ASSERT_NE(widget.get(), nullptr);
    widget->setup(1, true, true, false);
    CollisionNode* shown = widget->getRoot(0)->addCollisionChild(0, 0, 10, 10);
    CollisionNode* hidden = widget->getRoot(1)->addCollisionChild(0, 0, 10, 10);
    // Hidden before registration starts, so its hit area is the one that must stay out.
    widget->getRoot(1)->hide(true);
    CollisionNode* backHit =
        static_cast<tvn::gui::ButtonComponentNode*>(widget->getBackNode()->getFirstChild())->getCollisionNode();
    CollisionNode* catcher = widget->getFrontCollision();

    // Turns the widget's mark on, but no hit area joins until the opened broadcast has gone out,
    // so the call is repeated after it.
    widget->enableInputRegistration();
    EXPECT_FALSE(shown->isInputRegistered()) << "not before the widget has opened";

    widget->broadcastOpened();
    widget->enableInputRegistration();
    EXPECT_TRUE(shown->isInputRegistered());
    EXPECT_FALSE(hidden->isInputRegistered());
    // The opened broadcast reaches the back and front nodes too.
    EXPECT_TRUE(backHit->isInputRegistered());
    EXPECT_TRUE(catcher->isInputRegistered());

    // Input not ready leaves registered nodes registered, but none joins
    // while the widget's mark is off.
    widget->disableInputRegistration();
    EXPECT_FALSE(widget->isInputRegistrationOn());
    EXPECT_TRUE(shown->isInputRegistered());
    // Hiding unregisters the hit area whatever the mark says. Showing the root and asking it to
    // register does not bring it back until the widget's mark is on.
    widget->getRoot(0)->hide(true);
    EXPECT_FALSE(shown->isInputRegistered());
    widget->getRoot(0)->show(true);
    widget->getRoot(0)->enableInputRegistration();
    EXPECT_FALSE(shown->isInputRegistered()) << "the widget's mark is off";

    // Turning the mark on also registers what is visible by now, so the root need not ask again.
    widget->enableInputRegistration();
    EXPECT_TRUE(shown->isInputRegistered());
}

} // namespace
} // namespace dravel::test::widget
