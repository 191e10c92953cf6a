#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "../component/ButtonTestSupport.h"
#include "../component/ComponentSceneSupport.h"
#include "../touch/ScriptedTouchDriver.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test {
namespace {

using tvn::gui::WidgetNode;

const orlet::OlQID kSwipeTag("tab");

struct PageReport {
    float ratio;
    bool final;
};

class PageRecorder : public tvn::gui::IGuiWidgetBehavior {
public:
    void onPageChanged(tvn::gui::IGuiWidgetNode* /*node*/, float ratio, float second, bool final) override
    {
        EXPECT_EQ(second, 0.0f);
        reports.push_back({ratio, final});
    }
    std::vector<PageReport> reports;
};

// A 400 × 300 widget node of a widget, with a child tagged "tab", its page
// listener recording, swiped in `mode` with a grab width of 10.
struct SwipeScene {
    ComponentScene scene;
    std::unique_ptr<WidgetNode> panel;
    tvn::gui::GuiNode* tab = nullptr;
    PageRecorder pages;

    explicit SwipeScene(std::int32_t mode) : panel(new WidgetNode(scene.widget.get(), nullptr))
    {
        // An opened widget taking input: the swipe area registers with the
        // manager's lists.
        scene.widget->broadcastOpened();
        scene.widget->enableInputRegistration();
        panel->setSize(400.0f, 300.0f);
        tab = new tvn::gui::GuiNode(scene.widget.get(), panel.get());
        tab->setTag(kSwipeTag);
        panel->appendChild(tab, false);
        panel->setPageListener(&pages);
        panel->setSwipeMode(mode, kSwipeTag, 10.0f);
    }

    tvn::gui::CollisionNode& area() { return *panel->getSwipeArea(); }
    float x() const { return panel->getPosition()[0]; }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            panel->preUpdateRecursive(ScriptedTouchDriver::kStep, false);
        }
    }
    // One frame after each move of (dx, dy): the finger as the frames see it.
    void drag(ScriptedTouchDriver& finger, std::int32_t dx, std::int32_t dy, int moves)
    {
        for (int i = 0; i < moves; ++i) {
            finger.moveBy(dx, dy);
            frames(1);
        }
    }
    // Frames until a snap's last report, at most two seconds of them.
    bool settle()
    {
        for (int i = 0; i < 120; ++i) {
            frames(1);
            if (!pages.reports.empty() && pages.reports.back().final) {
                return true;
            }
        }
        return false;
    }
    // A finger on the swipe area that goes through the system list's touch
    // pass, as the manager's frame hands it on.
    void pressThroughList(ScriptedTouchDriver& finger, std::int32_t x, std::int32_t y)
    {
        finger.passThrough(scene.manager->getSystemCollisions());
        finger.pressAt(x, y);
    }
    // A frame whose touch pass finds no touch.
    void passWithoutTouches() { scene.manager->getSystemCollisions()->dispatchTouches(nullptr, 0, false); }
    std::vector<tvn::gui::CollisionNode*> touchedNodes()
    {
        std::vector<tvn::gui::CollisionNode*> out;
        scene.manager->getSystemCollisions()->copyHitNodes(out);
        return out;
    }
};

TEST(WidgetSwipe, DrawerOpensPastHalf)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    ASSERT_NE(s.panel->getSwipeArea(), nullptr);
    tvn::gui::CollisionNode& area = s.area();
    EXPECT_EQ(s.x(), -400.0f);
    EXPECT_EQ(area.getPosition(), (tvn::gui::IGuiNode::Pair{-32.0f, 0.0f}));
    EXPECT_EQ(area.getSize(), (tvn::gui::IGuiNode::Pair{464.0f, 300.0f}));
    EXPECT_EQ(area.getParent(), s.panel.get());
    EXPECT_STREQ(area.getName().c_str(), "tvngui_drawer");
    EXPECT_TRUE(area.isTransparent());
    const auto& listeners = area.getListeners();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), s.panel.get()), listeners.end());
    EXPECT_TRUE(s.panel->isIgnoringParentClip());
    EXPECT_FALSE(s.tab->isVisible());

    ASSERT_TRUE(area.isInputRegistered());
    ScriptedTouchDriver finger(area);
    s.pressThroughList(finger, 10, 150);
    EXPECT_EQ(s.touchedNodes(), std::vector<tvn::gui::CollisionNode*>{&area});
    // 250 in steps of 10: 600 pixels a second, no flick.
    s.drag(finger, 10, 0, 25);
    EXPECT_EQ(s.x(), -150.0f);
    EXPECT_TRUE(area.isFocused());
    EXPECT_TRUE(s.tab->isVisible());
    finger.release();
    EXPECT_FALSE(area.isFocused());
    // The ended touch is still passed in its last frame; the list forgets
    // the area at the first pass without it.
    s.passWithoutTouches();
    EXPECT_TRUE(s.touchedNodes().empty());

    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.x(), 0.0f);
    ASSERT_GE(s.pages.reports.size(), 2u);
    EXPECT_EQ(s.pages.reports.back().ratio, 0.0f);
    // The snap eases towards the target and reports the last frame twice.
    const PageReport& beforeLast = s.pages.reports[s.pages.reports.size() - 2];
    EXPECT_EQ(beforeLast.ratio, 0.0f);
    EXPECT_FALSE(beforeLast.final);
    EXPECT_TRUE(s.tab->isVisible());
}

TEST(WidgetSwipe, ReleaseSnapsToTheNearestRest)
{
    struct Case {
        std::int32_t mode;
        float startX;
        std::int32_t dragX;
        float target;
    };
    const Case cases[] = {
        {WidgetNode::kSwipePanel, 0.0f, -250, -400.0f}, {WidgetNode::kSwipePanel, 0.0f, 250, 400.0f},
        {WidgetNode::kSwipePanel, 0.0f, 100, 0.0f},     {WidgetNode::kDrawerLeft, -400.0f, 150, -400.0f},
        {WidgetNode::kDrawerLeft, 0.0f, -250, -400.0f}, {WidgetNode::kDrawerRight, 400.0f, -250, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.startX << " by " << c.dragX);
        SwipeScene s(c.mode);
        s.panel->setPosition(c.startX, 0.0f);
        ScriptedTouchDriver finger(s.area());
        // Steps of 10 from the side the finger leaves, so it stays on the
        // area.
        const std::int32_t step = c.dragX > 0 ? 10 : -10;
        finger.pressAt(c.dragX > 0 ? 10 : 420, 150);
        s.drag(finger, step, 0, c.dragX / step);
        EXPECT_EQ(s.x(), c.startX + static_cast<float>(c.dragX));
        finger.release();
        ASSERT_TRUE(s.settle());
        EXPECT_EQ(s.x(), c.target);
        EXPECT_EQ(s.pages.reports.back().ratio, c.target / 400.0f);
        // Away from a closed rest the tagged node shows.
        EXPECT_EQ(s.tab->isVisible(), c.target == 0.0f);
    }
}

// Touches that leave a closed drawer where it is, and report nothing.
TEST(WidgetSwipe, MovesThatDoNotMoveTheDrawer)
{
    struct Case {
        const char* name;
        std::int32_t dx;
        std::int32_t dy;
        int moves;
    };
    const Case cases[] = {
        // 20 in steps of 2: neither beyond 30 in all nor beyond 6 in one.
        {"slow 20", 2, 0, 10},
        // Beyond 6 a step, but within 30 degrees of the y axis.
        {"mostly vertical", 2, 12, 10},
        // A left flick at the closed edge.
        {"left flick", -60, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwipeScene s(WidgetNode::kDrawerLeft);
        ScriptedTouchDriver finger(s.area());
        finger.pressAt(200, 100);
        s.drag(finger, c.dx, c.dy, c.moves);
        finger.release();
        s.frames(60);
        EXPECT_EQ(s.x(), -400.0f);
        EXPECT_TRUE(s.pages.reports.empty());
        EXPECT_FALSE(s.tab->isVisible());
    }
}

TEST(WidgetSwipe, FlingStopsAtTheLimit)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    ScriptedTouchDriver finger(s.area());
    // Three quick moves inside one frame: released before the drag moved
    // the node, so the release hands on to inertia instead of a snap.
    finger.pressAt(10, 150);
    finger.moveBy(40, 0);
    finger.moveBy(40, 0);
    finger.moveBy(40, 0);
    finger.release();
    s.frames(90);
    ASSERT_FALSE(s.pages.reports.empty());
    EXPECT_EQ(s.x(), 0.0f);
    for (const PageReport& report : s.pages.reports) {
        EXPECT_LE(report.ratio, 0.0f);
        EXPECT_FALSE(report.final) << "inertia ends without a snap";
    }
    const std::size_t reported = s.pages.reports.size();
    s.frames(10);
    EXPECT_EQ(s.pages.reports.size(), reported) << "stopped";
}

TEST(WidgetSwipe, CancelStopsTheDrag)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    ScriptedTouchDriver finger(s.area());
    finger.pressAt(10, 150);
    s.drag(finger, 10, 0, 5);
    ASSERT_EQ(s.x(), -350.0f);
    ASSERT_TRUE(s.area().isFocused());
    s.panel->cancelSwipe();
    EXPECT_FALSE(s.area().isFocused());
    // The last move is not applied again, and the release finds no touch
    // of the swipe's to end.
    s.frames(20);
    EXPECT_EQ(s.x(), -350.0f);
    finger.release();
    s.frames(60);
    EXPECT_EQ(s.x(), -350.0f);
}

TEST(WidgetSwipe, TouchDuringTheSnapHoldsIt)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    ScriptedTouchDriver finger(s.area());
    finger.pressAt(10, 150);
    s.drag(finger, 10, 0, 25);
    finger.release();
    s.frames(5);
    const float held = s.x();
    ASSERT_GT(held, -150.0f);
    ASSERT_LT(held, 0.0f);

    finger.pressAt(100, 150);
    finger.hold(0.1f);
    s.frames(30);
    EXPECT_EQ(s.x(), held);
    // Lifted without a drag: the snap goes on to its target.
    finger.release();
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.x(), 0.0f);
}

TEST(WidgetSwipe, ModeChanges)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    tvn::gui::CollisionNode* area = s.panel->getSwipeArea();
    s.panel->setPosition(-100.0f, 0.0f);
    s.panel->setSwipeMode(WidgetNode::kDrawerLeft, kSwipeTag, 50.0f);
    EXPECT_EQ(s.panel->getSwipeArea(), area);
    EXPECT_EQ(s.x(), -100.0f);

    // A mode the node does not know changes nothing.
    s.panel->setSwipeMode(7, kSwipeTag, 10.0f);
    EXPECT_EQ(s.panel->getSwipeMode(), WidgetNode::kDrawerLeft);
    EXPECT_EQ(s.panel->getSwipeArea(), area);

    s.panel->setSwipeAreaEnabled(true, 3, 4);
    EXPECT_TRUE(area->isEnableSwitchOn());
    EXPECT_EQ(area->getEnableValues(), (std::array<std::int32_t, 2>{3, 4}));

    // Removed while pressed: the area goes, and with it its touch.
    ScriptedTouchDriver finger(*area);
    s.pressThroughList(finger, 10, 150);
    ASSERT_EQ(s.touchedNodes().size(), 1u);
    s.panel->setSwipeMode(WidgetNode::kSwipeNone, kSwipeTag, 10.0f);
    EXPECT_EQ(s.panel->getSwipeArea(), nullptr);
    EXPECT_EQ(s.panel->getFirstChild(), s.tab);
    EXPECT_EQ(s.panel->getLastChild(), s.tab);
    EXPECT_TRUE(s.touchedNodes().empty());
    s.panel->cancelSwipe();
    s.panel->setSwipeAreaEnabled(false, 0, 0);

    // A panel made again shows its tagged nodes and has a new area.
    s.panel->setSwipeMode(WidgetNode::kSwipePanel, kSwipeTag, 10.0f);
    ASSERT_NE(s.panel->getSwipeArea(), nullptr);
    EXPECT_STREQ(s.panel->getSwipeArea()->getName().c_str(), "tvngui_swipe");
    EXPECT_TRUE(s.tab->isVisible());
}

// A node without width has no rest positions: a release after it was moved
// under the finger neither snaps nor reports a ratio it cannot have.
TEST(WidgetSwipe, ZeroWidthDoesNotSnap)
{
    SwipeScene s(WidgetNode::kDrawerLeft);
    s.panel->setSize(0.0f, 300.0f);
    ScriptedTouchDriver finger(s.area());
    finger.pressAt(10, 150);
    s.panel->setPosition(-5.0f, 0.0f);
    finger.release();
    s.frames(60);
    EXPECT_EQ(s.x(), -5.0f);
    EXPECT_TRUE(s.pages.reports.empty());
}

TEST(WidgetSwipe, DragSendsPressedButtonsOff)
{
    button::ButtonScene scene;
    scene.widget->broadcastOpened();
    scene.widget->enableInputRegistration();
    WidgetNode panel(scene.widget.get(), nullptr);
    panel.setSize(400.0f, 300.0f);
    // A button laid out on the panel, which owns it once appended; the swipe
    // area comes after it, above it.
    panel.appendChild(scene.makeButton(button::buttonXml("B", ""), &panel).release(), false);
    panel.setSwipeMode(WidgetNode::kSwipePanel, orlet::OlQID(), 10.0f);

    // One finger through the list's touch pass lands on the button and on
    // the panel's area; the panel's update then runs both.
    ScriptedTouchDriver finger(*panel.getSwipeArea());
    finger.passThrough(scene.manager->getSystemCollisions());
    finger.setUpdatesNode(false);
    const auto frame = [&panel] { panel.updateRecursive(ScriptedTouchDriver::kStep, true); };
    finger.pressAt(50, 20);
    frame();
    const std::vector<std::string>& down = scene.log.lines();
    ASSERT_NE(std::find(down.begin(), down.end(), "label down_start"), down.end());
    scene.log.clear();
    finger.moveBy(2, 0);
    frame();
    EXPECT_TRUE(scene.log.lines().empty()) << "no drag yet";
    finger.moveBy(10, 0);
    frame();
    EXPECT_EQ(scene.log.lines(), std::vector<std::string>{"label off"});
    finger.cancel();
}

} // namespace
} // namespace dravel::test
