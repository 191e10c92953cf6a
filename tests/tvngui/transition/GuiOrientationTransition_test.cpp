// The orientation switch: every active menu closes, chooses its section
// again and opens, each half lasting the duration, with drawing held while
// the menus fade out.
#include <gtest/gtest.h>

#include <map>

#include "../manager/GuiManagerTestSeam.h"
#include "TransitionTestSupport.h"
#include "../../../tvngui/src/transition/GuiTransitionRequest.h"

namespace {

using dravel::test::transition::isBlocked;
using dravel::test::transition::kFrame;
using dravel::test::transition::opacityOf;
using dravel::test::transition::TransitionBench;
using tvn::gui::GuiMenu;
using tvn::gui::GuiTransitionRequest;
using tvn::gui::GuiTransitionSet;
using Strings = std::vector<std::string>;

// Two menus with both sections, opened and active.
struct TwoOpenMenus {
    TransitionBench bench;
    GuiMenu* a = bench.load("a", true);
    GuiMenu* b = bench.load("b", true);

    TwoOpenMenus()
    {
        for (GuiMenu* menu : {a, b}) {
            bench.transitions().addOpen(menu->getName(), GuiTransitionSet::kAlpha, 0.0f);
        }
        bench.manager->update(kFrame);
        bench.takeEvents();
    }
};

TEST(OrientationTransition, BothMenusCloseReopenInOrder)
{
    TwoOpenMenus two;
    TransitionBench& bench = two.bench;
    ASSERT_EQ(bench.manager->getActiveMenus(), (std::vector<GuiMenu*>{two.a, two.b}));
    EXPECT_EQ(two.a->getCurrentWidget()->getName(), orlet::OlQID("a_h"));
    tvn::gui::GuiManagerTestSeam(*bench.manager).orientation() = 0; // now taller than wide
    ASSERT_TRUE(bench.transitions().addResetTransition(GuiTransitionSet::kAlpha, 0.1f));

    // The frame of every event, and whether drawing was held after it.
    std::map<std::string, int> frameOf;
    Strings order;
    std::vector<bool> held;
    float lastOpacity = 1.0f;
    bool fading = true;
    for (int frame = 1; bench.transitions().isBusy(); ++frame) {
        ASSERT_LT(frame, 40);
        bench.manager->update(kFrame);
        held.push_back(bench.manager->isCrossFadeHold());
        for (const std::string& event : bench.takeEvents()) {
            frameOf[event] = frame;
            order.push_back(event);
        }
        if (fading) {
            EXPECT_LE(opacityOf(two.a), lastOpacity) << "frame " << frame;
            lastOpacity = opacityOf(two.a);
        }
        // The fade-out's last value comes in the step that closes the menus.
        if (frameOf.count("onClosedMenu b 1") != 0) {
            fading = false;
        }
    }
    EXPECT_EQ(order, (Strings{"onCloseMenu a", "onCloseMenu b", "onClosedMenu a 0", "onClosedMenu b 1",
                              "onOpenMenu a 0", "onOpenMenu b 1", "onOpenedMenu a", "onOpenedMenu b"}));
    EXPECT_EQ(frameOf["onCloseMenu a"], 1);
    // 0.1 s is reached by the 6th or 7th fade step; fade-in ends one step
    // after its last value.
    const int fadeOut = frameOf["onClosedMenu a 0"] - frameOf["onCloseMenu a"];
    const int fadeIn = frameOf["onOpenedMenu a"] - frameOf["onOpenMenu a 0"];
    EXPECT_GE(fadeOut, 6);
    EXPECT_LE(fadeOut, 7);
    EXPECT_EQ(frameOf["onOpenMenu a 0"], frameOf["onClosedMenu a 0"] + 1);
    EXPECT_EQ(fadeIn, fadeOut + 1);
    EXPECT_EQ(lastOpacity, 0.0f);

    // Held from the fade-out start until the fade-in starts.
    const int fadeInStart = frameOf["onOpenMenu a 0"];
    for (int frame = 1; frame <= static_cast<int>(held.size()); ++frame) {
        EXPECT_EQ(held[static_cast<std::size_t>(frame - 1)], frame < fadeInStart) << "frame " << frame;
    }

    bench.manager->update(kFrame);
    EXPECT_EQ(bench.manager->getActiveMenus(), (std::vector<GuiMenu*>{two.a, two.b}));
    EXPECT_EQ(two.a->getCurrentWidget()->getName(), orlet::OlQID("a_v")) << "the section is chosen again";
    EXPECT_EQ(two.b->getCurrentWidget()->getName(), orlet::OlQID("b_v"));
    for (GuiMenu* menu : {two.a, two.b}) {
        EXPECT_TRUE(menu->isOpened());
        EXPECT_TRUE(menu->isOpen());
        EXPECT_FALSE(isBlocked(menu));
        EXPECT_EQ(opacityOf(menu), 1.0f);
    }
}

// The switch waits for the transitions queued before it, and takes the
// active menus when it starts, not when it is queued.
TEST(OrientationTransition, RunsAfterEarlierQueuedTransitions)
{
    TwoOpenMenus two;
    TransitionBench& bench = two.bench;
    GuiMenu* late = bench.load("late");
    ASSERT_TRUE(bench.transitions().pushOpen(late->getName(), 1, 0.05f));
    ASSERT_TRUE(bench.transitions().addResetTransition(0, 0.05f));
    EXPECT_EQ(bench.transitions().getQueueCount(), 2u);

    Strings order;
    for (int frame = 0; bench.transitions().isBusy(); ++frame) {
        ASSERT_LT(frame, 40);
        bench.manager->update(kFrame);
        for (const std::string& event : bench.takeEvents()) {
            order.push_back(event);
        }
    }
    const Strings expected{"onOpenMenu late 0", "onOpenedMenu late", "onCloseMenu a",     "onCloseMenu b",
                           "onCloseMenu late",  "onClosedMenu a 0",  "onClosedMenu b 1",  "onClosedMenu late 2",
                           "onOpenMenu a 0",    "onOpenMenu b 1",    "onOpenMenu late 2", "onOpenedMenu a",
                           "onOpenedMenu b",    "onOpenedMenu late"};
    EXPECT_EQ(order, expected);
}

// Cancelled while the menus are faded out, the switch gives the drawing
// back instead of holding it for good.
TEST(OrientationTransition, CancelledSwitchReleasesTheHold)
{
    TwoOpenMenus two;
    TransitionBench& bench = two.bench;
    ASSERT_TRUE(bench.transitions().addResetTransition(GuiTransitionSet::kAlpha, 0.1f));
    bench.manager->update(kFrame);
    ASSERT_TRUE(bench.manager->isCrossFadeHold());

    bench.transitions().cancelForMenu(orlet::OlQID("b"));
    EXPECT_FALSE(bench.transitions().isBusy()) << "b is one of its menus";
    EXPECT_FALSE(bench.manager->isCrossFadeHold());
}

} // namespace
