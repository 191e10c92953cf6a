// A scroll view's layout and positions: the properties as layout files give
// them (bad values included), the binding at every relayout, clamped
// positions told before the view moves, copies, and bringing a node into
// the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "ScrollSceneSupport.h"

namespace dravel::test::scroll {
namespace {

using tvn::gui::ScrollviewComponentNode;

// Where the view stood when each onScrolled came.
class ViewPositionAtScrolled : public tvn::gui::IGuiScrollviewBehavior {
public:
    explicit ViewPositionAtScrolled(ScrollviewComponentNode& scroll) : scroll_(scroll) {}
    // Reads the position from the node itself, not from the ratios passed in, because the ratios
    // already describe the new place while the node may still stand at the old one. One entry is
    // stored per call, so the number of entries also tells how often the event came.
    void onScrolled(tvn::gui::IGuiScrollviewComponent* /*node*/, float /*rx*/, float /*ry*/) override
    {
        positions.push_back(scroll_.getViewNode()->getPosition());
    }
    std::vector<tvn::gui::IGuiNode::Pair> positions;

private:
    // Held by reference, so the scroll view has to outlive this recorder, and the recorder has to
    // be taken off it before going away.
    ScrollviewComponentNode& scroll_;
};

// Each case makes one request and checks it from three sides: where the view ends up, the ratios
// told to the listeners, and the pure calculation in clampScrollPosition, which must agree with
// the move.
TEST(Scrollview, SetScrollPositionClampsAndTellsBeforeMoving)
{
    struct Case {
        float x, y;
        float expectedX, expectedY;
    };
    // Frame 300 over 900 x 2000: x in [-600, 0], y in [-1700, 0].
    const Case cases[] = {
        {-300.0f, -850.0f, -300.0f, -850.0f}, {50.0f, 20.0f, 0.0f, 0.0f}, {-5000.0f, -5000.0f, -600.0f, -1700.0f}};
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    ViewPositionAtScrolled before(*scene.scroll);
    scene.scroll->addBehavior(&before);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Both recorders are emptied for each case, so the size checks below count the events of
        // this one call.
        scene.recorder.clear();
        before.positions.clear();
        const tvn::gui::IGuiNode::Pair old{scene.viewX(), scene.viewY()};
        scene.scroll->setScrollPosition(c.x, c.y);
        EXPECT_EQ(scene.viewX(), c.expectedX);
        EXPECT_EQ(scene.viewY(), c.expectedY);
        ASSERT_EQ(scene.recorder.ratios.size(), 1u);
        // The ratio is the clamped position over the far limit, not the requested one: -300 / -600
        // gives 0.5, and a request of -5000 is held at -600 and gives 1.
        EXPECT_FLOAT_EQ(scene.recorder.ratios[0][0], c.expectedX / -600.0f);
        EXPECT_FLOAT_EQ(scene.recorder.ratios[0][1], c.expectedY / -1700.0f);
        ASSERT_EQ(before.positions.size(), 1u);
        EXPECT_EQ(before.positions[0], old) << "told before the view moves";
        // Both start at 1, which no case expects, so an output left unwritten would fail the
        // checks.
        float outX = 1.0f, outY = 1.0f;
        scene.scroll->clampScrollPosition(outX, outY, c.x, c.y);
        EXPECT_EQ(outX, c.expectedX);
        EXPECT_EQ(outY, c.expectedY);
    }
    // The recorder is declared after the scene and so destroyed before it; without this call the
    // scroll view would be left holding a dangling pointer.
    scene.scroll->removeBehavior(&before);

    // A view exactly as wide as its frame, placed at x 20: that axis keeps
    // its origin and reports ratio 0 rather than 20 / 0.
    std::string xml = frameLayout({}, "view_grown");
    // 17 is the length of "<Name>view</Name>". The name is put back with the position after it, so
    // the layout still finds its view.
    xml.replace(xml.find("<Name>view</Name>"), 17, "<Name>view</Name><Position><X>20</X><Y>0</Y></Position>");
    ScrollScene even(xml);
    ASSERT_NE(even.scroll, nullptr);
    ASSERT_FALSE(even.scroll->isHorizontal());
    even.recorder.clear();
    // Only y can move: -850 of -1700 is ratio 0.5, while the -50 asked for on x is dropped.
    even.scroll->setScrollPosition(-50.0f, -850.0f);
    EXPECT_EQ(even.viewX(), 20.0f);
    EXPECT_EQ(even.viewY(), -850.0f);
    ASSERT_EQ(even.recorder.ratios.size(), 1u);
    EXPECT_EQ(even.recorder.ratios[0][0], 0.0f);
    EXPECT_FLOAT_EQ(even.recorder.ratios[0][1], 0.5f);
}

TEST(Scrollview, BindingAtEveryRelayout)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    ScrollviewComponentNode& scroll = *scene.scroll;
    tvn::gui::ScrollbarComponentNode* vbar = scroll.getVerticalBar();
    tvn::gui::ScrollbarComponentNode* hbar = scroll.getHorizontalBar();
    ASSERT_NE(vbar, nullptr);
    ASSERT_NE(hbar, nullptr);
    // A second relayout binds again without doubling anything.
    scroll.relayoutRecursive();
    EXPECT_TRUE(vbar->isVertical());
    EXPECT_FALSE(hbar->isVertical());
    for (tvn::gui::ScrollbarComponentNode* bar : {vbar, hbar}) {
        // Registration runs both ways: the scroll view listens to each bar, and each bar is a
        // behaviour of the scroll view. A second entry in either list would deliver every event
        // twice.
        EXPECT_EQ(std::count(bar->getListeners().begin(), bar->getListeners().end(), &scroll), 1);
        EXPECT_EQ(std::count(scroll.getBehaviors().begin(), scroll.getBehaviors().end(),
                             static_cast<tvn::gui::IGuiScrollviewBehavior*>(bar)),
                  1);
    }
    EXPECT_EQ(std::count(scene.hit().getListeners().begin(), scene.hit().getListeners().end(), &scroll), 1);
    EXPECT_EQ(scene.hit().getScrollSurface(), (std::array<bool, 2>{true, true}));
    EXPECT_EQ(scene.recorder.lines.back(), "area 300,300,900,2000");

    // The view grows to its content unless the manager is locked.
    ScrollScene grown(frameLayout({}, "view_grown"));
    ASSERT_NE(grown.scroll, nullptr);
    // Only the height grows, from 300 to 2000. The design size checked next keeps the layout's own
    // 300 x 300.
    EXPECT_EQ(grown.view().getSize(), (tvn::gui::IGuiNode::Pair{300.0f, 2000.0f}));
    EXPECT_EQ(grown.scroll->getViewDesignSize(), (std::array<float, 2>{300.0f, 300.0f}));
    EXPECT_EQ(grown.scroll->getOverscrollAllowance(), (std::array<float, 2>{100.0f, 100.0f}));

    ScrollScene locked(frameLayout({}, "view_grown"));
    ASSERT_NE(locked.scroll, nullptr);
    // Building the scene has already grown the view, so it is set back by hand before the lock;
    // the relayout would otherwise have nothing left to grow. At 300 in a frame of 300 there is
    // nothing to scroll vertically.
    locked.view().setSize(300.0f, 300.0f);
    tvn::gui::GuiManagerTestSeam(*locked.manager).fixedSetupMode() = true;
    locked.scroll->relayoutRecursive();
    EXPECT_EQ(locked.view().getSize(), (tvn::gui::IGuiNode::Pair{300.0f, 300.0f}));
    EXPECT_FALSE(locked.scroll->isVertical());

    // With the manager's slider-hold setting every hit area below gives up
    // its hold option.
    ScrollScene held;
    ASSERT_NE(held.scroll, nullptr);
    // Switched on first, so that finding it off afterwards can only come from the relayout.
    held.hit().setHoldWhenCovered(true);
    held.manager->setSliderHold(true);
    held.scroll->relayoutRecursive();
    EXPECT_FALSE(held.hit().isHoldWhenCovered());
}

TEST(Scrollview, LayoutValuesIncludingBadOnes)
{
    ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    struct Case {
        const char* properties;
        std::int32_t scrollType;
        const char* logged;
    };
    const Case types[] = {
        {"<ScrollType>PAGEBYPAGE_H</ScrollType>", 1, "[tvngui] ScrollviewComponent : 現在無効です PAGEBYPAGE_H"},
        {"<ScrollType>PAGEBYPAGE_V</ScrollType>", 2, "[tvngui] ScrollviewComponent : 現在無効です PAGEBYPAGE_V"},
        {"<ScrollType>SIDEWAYS</ScrollType>", 0, nullptr},
    };
    for (const Case& c : types) {
        SCOPED_TRACE(c.properties);
        // The sink has to exist before the scene, since the layout values are read, and their
        // messages logged, while the scene is being built.
        CapturingSink log;
        ScrollScene scene(frameLayout(c.properties));
        ASSERT_NE(scene.scroll, nullptr);
        EXPECT_EQ(scene.scroll->getScrollType(), c.scrollType);
        // The two page types are stored even though a message is logged for them. The unknown word
        // falls back to 0 without any message.
        EXPECT_EQ(log.contains("ScrollviewComponent : "), c.logged != nullptr);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }

    // Names of nodes that are no direct children leave those parts unset;
    // the scroll view then does nothing with them.
    ScrollScene strangers(
        frameLayout("<ViewName>item</ViewName><VirticalBarName>knob</VirticalBarName>"
                    "<HorizontialBarName>nothing</HorizontialBarName>"
                    "<CollisionName>track</CollisionName>"));
    ASSERT_NE(strangers.scroll, nullptr);
    EXPECT_EQ(strangers.scroll->getViewNode(), nullptr);
    EXPECT_EQ(strangers.scroll->getView(), nullptr);
    EXPECT_EQ(strangers.scroll->getVerticalBar(), nullptr);
    EXPECT_EQ(strangers.scroll->getHorizontalBar(), nullptr);
    EXPECT_EQ(strangers.scroll->getCollisionNode(), nullptr);
    // 7 is a marker: with no view to ask, getScrollPosition leaves its arguments as they were.
    float x = 7.0f, y = 7.0f;
    strangers.scroll->setScrollPosition(-10.0f, -10.0f);
    strangers.scroll->getScrollPosition(x, y);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
    EXPECT_EQ(strangers.scroll->moveBy(0.0f, -10.0f, false), -1);
    strangers.runFrames(2);

    // A negative MaxVelocity caps every flick below zero, and a speed that
    // is not a number is no positive speed: no inertia either way, the
    // release frame ends the scrolling.
    for (const char* properties : {"<MaxVelocity>-5</MaxVelocity>", "<Acceleration>nan</Acceleration>"}) {
        SCOPED_TRACE(properties);
        ScrollScene flung(frameLayout(properties));
        ASSERT_NE(flung.scroll, nullptr);
        flung.press(150, 250);
        flung.drag(0, -60, 3);
        flung.release();
        // Checked straight after the release with no further frame run, so a motion that started
        // and stopped later would be caught.
        EXPECT_EQ(flung.scroll->getMotionState(), ScrollviewComponentNode::kMotionIdle);
        EXPECT_EQ(flung.recorder.count("ended"), 1);
    }
}

TEST(Scrollview, CopyKeepsSettingsAndFindsItsOwnParts)
{
    ScrollScene scene(frameLayout("<MaxVelocity>40</MaxVelocity><IsDisableRecoil>true</IsDisableRecoil>"));
    ASSERT_NE(scene.scroll, nullptr);
    scene.scroll->setWheelEnabled(true);
    scene.scroll->setCancelOnMultiTouch(true);
    // The copy has no parent node, so the unique_ptr owns it; the pointer taken from it below is
    // only borrowed.
    std::unique_ptr<tvn::gui::GuiNode> copyNode(scene.scroll->clone(nullptr));
    ScrollviewComponentNode* copy = copyNode->asScrollviewComponent();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMaxVelocity(), 40.0f);
    EXPECT_TRUE(copy->isRecoilDisabled());
    EXPECT_TRUE(copy->isWheelEnabled());
    EXPECT_TRUE(copy->isCancelOnMultiTouch());
    ASSERT_NE(copy->getViewNode(), nullptr);
    // A copy still pointing at the original's view would scroll the wrong node, so each part must
    // also have the copy as its parent.
    EXPECT_NE(copy->getViewNode(), scene.scroll->getViewNode());
    EXPECT_EQ(copy->getViewNode()->getParent(), copy);
    ASSERT_NE(copy->getCollisionNode(), nullptr);
    EXPECT_EQ(copy->getCollisionNode()->getParent(), copy);
    ASSERT_NE(copy->getVerticalBar(), nullptr);
    EXPECT_EQ(copy->getVerticalBar()->getParent(), copy);
    // Even the copy's own bars are not in the list yet: a relayout registers them, and the copy
    // has had none here.
    EXPECT_TRUE(copy->getBehaviors().empty()) << "listeners are not copied";
}

// Centring puts the item's middle at the frame's middle, 150 - 50 - 400 = -300 on x. Revealing
// moves just far enough to bring its far edges to the frame's, 300 - 500 = -200 on x and 300 -
// 1050 = -750 on y. These targets lie inside the scroll range, so clamping does not alter them.
TEST(Scrollview, ScrollToNodeCentresRevealsOrAnimates)
{
    struct Case {
        const char* name;
        bool minimal;
        bool animated;
        float x, y;
    };
    // The item is 100 x 50 at (400, 1000) in the view.
    const Case cases[] = {
        {"centred", false, false, 150.0f - 50.0f - 400.0f, 150.0f - 25.0f - 1000.0f},
        {"revealed", true, false, 300.0f - 500.0f, 300.0f - 1050.0f},
        {"animated", false, true, -300.0f, -875.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollScene scene;
        ASSERT_NE(scene.scroll, nullptr);
        scene.frame();
        tvn::gui::GuiNode* item = scene.view().findChildByKey(orlet::OlQID("item"));
        ASSERT_NE(item, nullptr);
        scene.scroll->setScrollIntoViewMinimal(c.minimal);
        scene.scroll->setAnimatedScrollToNode(c.animated);
        scene.scroll->scrollToNode(item->getNodeInterface());
        EXPECT_EQ(scene.scroll->isAutoScrolling(), c.animated);
        // Gives the animated case time to arrive at the same place as the centred one, and shows
        // that the other two stay where the call put them.
        scene.run(1.0f);
        EXPECT_FLOAT_EQ(scene.viewX(), c.x);
        EXPECT_FLOAT_EQ(scene.viewY(), c.y);
    }

    // A node outside the view moves nothing.
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    // The bar is a child of the scroll view, beside the view and not inside it, so there is no
    // place in the content to scroll to.
    scene.scroll->scrollToNode(scene.scroll->getVerticalBar()->getNodeInterface());
    float x = 1.0f, y = 1.0f;
    EXPECT_EQ(scene.scroll->getRevealOffset(scene.scroll->getNodeInterface(), x, y), 0);
    EXPECT_EQ(scene.viewX(), 0.0f);
    EXPECT_EQ(scene.viewY(), 0.0f);
}

} // namespace
} // namespace dravel::test::scroll
