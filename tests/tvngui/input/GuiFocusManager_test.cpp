// The focus manager's lists and focus record: which collision nodes it
// takes, the focus stack, the decide list, the cursor ownership between
// managers, the count lines and the resting frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "CapturingSink.h"
#include "PeakAllocationProbe.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace focus_manager_test {

using dravel::test::ManagerPtr;
using tvn::gui::CollisionNode;
using tvn::gui::GuiFocusManager;
using tvn::gui::GuiFocusState;
using tvn::gui::GuiNode;

// A cursor that records nothing: the recording one's call log would itself
// allocate on every frame.
struct QuietCursor : dravel::test::RecordingCursor {
    void show(bool) override {}
    void hide(bool) override {}
    void update(float) override {}
};

// A shown widget on a manager with a cursor, and collision nodes placed in
// a row under a plain root: 100 × 50 each, 50 apart.
struct FocusScene {
    // The manager is the first member and so the last to be destroyed; the nodes and the widget,
    // which refer to it, are gone by then.
    ManagerPtr manager = dravel::test::makeInitializedManager();
    std::shared_ptr<dravel::test::RecordingCursor> cursor = std::make_shared<dravel::test::RecordingCursor>();
    tvn::gui::GuiWidget* widget = new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer");
    std::vector<std::unique_ptr<GuiNode>> roots;
    tvn::gui::WidgetNode* widgetNode = nullptr;

    // With withCursor false the manager never gets a cursor. The registration test uses this to
    // show that the focus manager then takes no node at all.
    explicit FocusScene(bool withCursor = true)
    {
        widget->setManager(manager.get());
        widget->setShown(true);
        if (withCursor) {
            manager->setCursor(cursor);
        }
    }
    ~FocusScene()
    {
        // Nodes go before the widget they were built with. Freeing them runs their own clean-up
        // against a widget and a manager that are both still alive, so this order must stay.
        roots.clear();
        delete widget;
    }

    GuiFocusManager& focus() { return *manager->getFocusManager(); }

    // A parentless collision node, registered with the focus manager.
    CollisionNode* addTop(float x)
    {
        auto* node = new CollisionNode(widget, nullptr);
        node->setPosition(x, 0.0f);
        node->setSize(100.0f, 50.0f);
        node->updateRecursive(0.0f, true);
        // The scene owns the node from here on. Tests find it again by position: the first addTop
        // is roots[0], the second roots[1].
        roots.emplace_back(node);
        // The node is returned even when the focus manager refuses it, as it does without a
        // cursor, so a caller that depends on the registration has to check the list.
        focus().addSystemCollision(node);
        return node;
    }

    // A button under the scene's widget node, its hit area registered; only
    // nodes under a widget node are movement candidates.
    CollisionNode* addButton(float x)
    {
        // The first call makes the widget node and later calls share it. Only this node goes into
        // roots; the buttons and hit areas below it belong to the tree.
        if (widgetNode == nullptr) {
            widgetNode = new tvn::gui::WidgetNode(widget, nullptr);
            roots.emplace_back(widgetNode);
        }
        auto* button = new tvn::gui::ButtonComponentNode(widget, widgetNode);
        widgetNode->appendChild(button, false);
        button->setPosition(x, 0.0f);
        button->setSize(100.0f, 50.0f);
        auto* hit = new CollisionNode(widget, button);
        button->appendChild(hit, false);
        // The hit area keeps its default position under the button and has the same size, so it
        // covers the whole button.
        hit->setSize(100.0f, 50.0f);
        button->setCollisionNode(hit);
        widgetNode->updateRecursive(0.0f, true);
        focus().addSystemCollision(hit);
        return hit;
    }

    void frame()
    {
        // A frame runs as if this were the only manager: no earlier one has the cursor or has
        // placed it. Tests also use it to end a focus change, because focusChanged is back at 0
        // afterwards.
        focus().syncWithSystem(false, false);
        focus().update(1.0f / 60.0f);
        focus().updateCursor(1.0f / 60.0f);
    }
};

TEST(FocusManager, DumpCountsFresh)
{
    FocusScene scene;
    // Info lines have to pass the threshold to reach the sink. The scoped object keeps the change
    // inside this test.
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Info);
    dravel::test::CapturingSink sink;
    scene.focus().dumpCounts();
    // The comparison covers text, order and number of lines. The first three lines carry a count,
    // here 0; the last three end after the label.
    const std::vector<std::string> expected = {
        "focus collision count[system] 0",
        "focus collision count[user] 0",
        "focus stack count 0",
        "focus widget count",
        "focus decide count",
        "focus reserve count",
    };
    std::vector<std::string> lines;
    for (const auto& entry : sink.entries()) {
        EXPECT_EQ(entry.level, orlet::OlLogLevel::Info);
        std::string text = entry.text;
        // One trailing line break is dropped, so the expected texts can be written without it.
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        lines.push_back(text);
    }
    EXPECT_EQ(lines, expected);
}

TEST(FocusManager, RegistersOnlyWithACursorAndByTheParentRule)
{
    {
        // Without a cursor each of the three add calls is refused. The decide call also leaves the
        // state at Normal, where an accepted element would have set Decide.
        FocusScene scene(false);
        CollisionNode* top = scene.addTop(0.0f);
        scene.focus().addUserCollision(top->getNodeInterface());
        scene.focus().addDecideElement(top->getNodeInterface());
        EXPECT_TRUE(scene.focus().getSystemCollisions().empty());
        EXPECT_TRUE(scene.focus().getUserCollisions().empty());
        EXPECT_TRUE(scene.focus().getDecideCollisions().empty());
        EXPECT_EQ(scene.focus().getState(), GuiFocusState::Normal);
    }
    FocusScene scene;
    CollisionNode* top = scene.addTop(0.0f);
    // addTop has already registered this node, so this is the second request for it and must not
    // add another entry.
    scene.focus().addSystemCollision(top);
    EXPECT_EQ(scene.focus().getSystemCollisions(), std::vector<CollisionNode*>{top}) << "each node once";

    // Under a plain node: never taken.
    auto* plain = new GuiNode(scene.widget, nullptr);
    scene.roots.emplace_back(plain);
    auto* inner = new CollisionNode(scene.widget, plain);
    plain->appendChild(inner, false);
    // This node has a parent but no widget node above it, so it meets neither way in: addTop's
    // nodes have no parent, and addButton's sit under a widget node.
    scene.focus().addSystemCollision(inner);
    // Parentless but hidden: not taken.
    auto* hidden = new CollisionNode(scene.widget, nullptr);
    scene.roots.emplace_back(hidden);
    // The node must be hidden before the add call, since visibility is tested at registration.
    // Hiding a registered node is a different case, used in the cursor ownership test.
    hidden->hide(true);
    scene.focus().addSystemCollision(hidden);
    EXPECT_EQ(scene.focus().getSystemCollisions(), std::vector<CollisionNode*>{top});
}

TEST(FocusManager, UserCollisionsReplaceTheSystemOnesAndKeepDuplicates)
{
    FocusScene scene;
    CollisionNode* a = scene.addButton(0.0f);
    CollisionNode* b = scene.addButton(150.0f);
    scene.focus().addUserCollision(b->getNodeInterface());
    // Unlike the system list, the user list takes the same node twice, and a removal takes out one
    // entry. Here the size goes from 2 to 1, so b is still a candidate below.
    scene.focus().addUserCollision(b->getNodeInterface());
    EXPECT_EQ(scene.focus().getUserCollisions().size(), 2u);
    scene.focus().removeUserCollision(b->getNodeInterface());
    EXPECT_EQ(scene.focus().getUserCollisions().size(), 1u);

    // The user list is the candidate list: the first focus goes to b.
    scene.focus().resetFocus();
    EXPECT_EQ(scene.focus().getFocusedElement(), b->getNodeInterface());
    // With the user list empty the system list supplies the candidates again, and the reset picks
    // a, the first one registered.
    scene.focus().clearUserCollisions();
    scene.focus().resetFocus();
    EXPECT_EQ(scene.focus().getFocusedElement(), a->getNodeInterface());
}

TEST(FocusManager, RememberingPushesOnlyTheFocusFromBeforeTheFirstChange)
{
    FocusScene scene;
    CollisionNode* a = scene.addTop(0.0f);
    CollisionNode* b = scene.addTop(150.0f);
    CollisionNode* c = scene.addTop(300.0f);
    scene.focus().setFocus({a->getNodeInterface(), 0});
    EXPECT_EQ(scene.focus().getFlags().focusChanged, 1);
    // This frame closes the change made by setFocus. The next remembering call is then the first
    // change of a new round, with a as the focus to keep.
    scene.frame();
    EXPECT_EQ(scene.focus().getFlags().focusChanged, 0);

    // No frame runs between these two calls. The first pushes a and moves to b; the second moves
    // to c without pushing b, which was only a passing focus. The stack therefore holds one entry.
    scene.focus().setFocusRemembering({b->getNodeInterface(), 0});
    scene.focus().setFocusRemembering({c->getNodeInterface(), 0});
    ASSERT_EQ(scene.focus().getFocusStack().size(), 1u);
    EXPECT_EQ(scene.focus().getFocusStack()[0].element, a->getNodeInterface());
    EXPECT_EQ(scene.focus().getFocusedElement(), c->getNodeInterface());

    // Back to a, which leaves the stack.
    scene.focus().restoreFocus();
    EXPECT_EQ(scene.focus().getFocusedElement(), a->getNodeInterface());
    EXPECT_TRUE(scene.focus().getFocusStack().empty());
}

TEST(FocusManager, DestroyedFocusFallsBackToTheStackOrToNothing)
{
    for (const bool earlierHidden : {false, true}) {
        FocusScene scene;
        CollisionNode* a = scene.addTop(0.0f);
        CollisionNode* b = scene.addTop(150.0f);
        scene.focus().setFocus({a->getNodeInterface(), 0});
        scene.frame();
        scene.focus().setFocusRemembering({b->getNodeInterface(), 0});
        if (earlierHidden) {
            // a is hidden after it was pushed, so the stack still names it when b goes, but it can
            // no longer receive the focus.
            a->hide(true);
        }
        // Index 1 is b because addTop appends in call order. The test tells the focus manager
        // nothing; the node's destruction alone has to correct the focus and the lists.
        scene.roots.erase(scene.roots.begin() + 1); // destroys b
        if (earlierHidden) {
            EXPECT_EQ(scene.focus().getFocusedElement(), nullptr);
            EXPECT_EQ(scene.focus().getFocusRecord().mode, 0);
            EXPECT_EQ(scene.focus().getState(), GuiFocusState::Normal);
        } else {
            EXPECT_EQ(scene.focus().getFocusedElement(), a->getNodeInterface());
            EXPECT_TRUE(scene.focus().getFocusStack().empty());
        }
        const auto& system = scene.focus().getSystemCollisions();
        // b is freed by now. Its address is only compared with the entries and must not be
        // dereferenced.
        EXPECT_EQ(std::count(system.begin(), system.end(), b), 0) << "hidden earlier: " << earlierHidden;
    }
}

TEST(FocusManager, DecideListSetsDecideAndLeavesIt)
{
    FocusScene scene;
    CollisionNode* a = scene.addTop(0.0f);
    CollisionNode* ok = scene.addTop(150.0f);
    scene.focus().setFocus({a->getNodeInterface(), 0});
    // The decide list is separate from the focus: a was focused before, yet one decide element is
    // enough to switch the state to Decide and make the manager busy.
    scene.focus().addDecideElement(ok->getNodeInterface());
    EXPECT_EQ(scene.focus().getState(), GuiFocusState::Decide);
    EXPECT_TRUE(scene.focus().isBusy());
    EXPECT_EQ(scene.focus().getDecideTop(), ok);

    // Again: the state is Decide once more, the list keeps one entry.
    scene.focus().removeDecideElement(a->getNodeInterface());
    scene.focus().addDecideElement(ok->getNodeInterface());
    EXPECT_EQ(scene.focus().getState(), GuiFocusState::Decide);
    EXPECT_EQ(scene.focus().getDecideCollisions().size(), 1u);

    scene.focus().removeDecideElement(ok->getNodeInterface());
    EXPECT_EQ(scene.focus().getState(), GuiFocusState::Normal);
    EXPECT_FALSE(scene.focus().isBusy());
}

TEST(FocusManager, FirstManagerWithTargetsOwnsTheCursor)
{
    FocusScene first;
    FocusScene second;
    first.addTop(0.0f);
    second.addTop(0.0f);
    // The first argument says whether an earlier manager already has the cursor, and the result is
    // handed to the next one. The first call gets false and returns true; the second gets true,
    // returns true as well and is suspended.
    const bool firstHas = first.focus().syncWithSystem(false, false);
    EXPECT_TRUE(firstHas);
    EXPECT_TRUE(second.focus().syncWithSystem(firstHas, false));
    EXPECT_FALSE(first.focus().isSuspended());
    EXPECT_TRUE(second.focus().isSuspended());
    // An earlier placed cursor switches the later ones off for the frame.
    second.focus().syncWithSystem(false, true);
    EXPECT_EQ(second.focus().getFlags().cursorActive, 0);

    // A manager whose only node is hidden has no target.
    FocusScene hidden;
    // The node was visible when addTop registered it, so the list is not empty. The false result
    // shows that targets are judged by their present visibility, not by the size of the list.
    hidden.addTop(0.0f)->hide(true);
    EXPECT_FALSE(hidden.focus().syncWithSystem(false, false));
}

TEST(FocusManager, ManagerForwardsReachTheFocusManager)
{
    FocusScene scene;
    tvn::gui::GuiManager& manager = *scene.manager;
    CollisionNode* a = scene.addTop(0.0f);
    CollisionNode* b = scene.addTop(150.0f);
    // The two removals by ID further down look the node up by this name, so it has to be set
    // first.
    b->setName(orlet::OlQID("b"));

    manager.setFocus(a);
    EXPECT_EQ(manager.getFocus(), a);
    // As in the remembering test, a frame separates setFocus from the push, so that a is the focus
    // that popFocus brings back.
    scene.frame();
    manager.pushFocus(b);
    EXPECT_EQ(manager.getFocus(), b);
    manager.popFocus();
    EXPECT_EQ(manager.getFocus(), a);

    manager.addUserCollision(b, 0, 0);
    manager.addUserCollision(b, 0, 0);
    // The node was added twice, and removal by name takes out a single entry, so one b remains
    // until the list is cleared.
    manager.removeUserCollision(orlet::OlQID("b"));
    EXPECT_EQ(scene.focus().getUserCollisions(), std::vector<CollisionNode*>{b});
    manager.clearUserCollisions();
    EXPECT_TRUE(scene.focus().getUserCollisions().empty());

    manager.notifyCollision(0x20, b);
    EXPECT_EQ(b->getInputMask(), 0x20u);

    manager.addDecideEntry(b, 0, 0);
    EXPECT_TRUE(scene.focus().isBusy());
    manager.removeDecideEntry(orlet::OlQID("b"));
    EXPECT_FALSE(scene.focus().isBusy());

    manager.setNavigationOption(false);
    // The manager's option and the stored flag have opposite senses: passing false sets
    // stickScrollDisabled to 1.
    EXPECT_EQ(scene.focus().getFlags().stickScrollDisabled, 1);
    manager.setFocusCursorFlag(false);
    EXPECT_FALSE(manager.getFocusCursorFlag());
}

TEST(FocusManager, IdleFrameAllocatesNothing)
{
    FocusScene scene;
    // This replaces the recording cursor that the scene's constructor installed, before any frame
    // is run.
    scene.manager->setCursor(std::make_shared<QuietCursor>());
    std::vector<CollisionNode*> nodes;
    for (int i = 0; i < 200; ++i) {
        // Buttons are 100 wide and 110 apart, so neighbours leave a gap of 10 and no two overlap.
        nodes.push_back(scene.addButton(static_cast<float>(i * 110)));
    }
    ASSERT_EQ(scene.focus().getSystemCollisions().size(), 200u);
    scene.focus().setFocus({nodes[0]->getNodeInterface(), 0});
    // These frames let buffers reach their working size and the focus settle. Allocations made
    // here are not measured.
    for (int i = 0; i < 30; ++i) {
        scene.frame();
    }
    ASSERT_EQ(scene.focus().getFocusedElement(), nodes[0]->getNodeInterface());
    dravel::test::PeakAllocationProbe probe;
    // The probe sees growth above the peak. If memory in use were below an earlier peak, a small
    // allocation could go unnoticed, so the test stops unless it starts at the peak.
    ASSERT_TRUE(probe.isAtPeak());
    for (int i = 0; i < 10; ++i) {
        scene.frame();
    }
    EXPECT_EQ(probe.peakGrowth(), 0);
    // The focus must still be there, or the measured frames would have been frames without a
    // focused node.
    EXPECT_EQ(scene.focus().getFocusedElement(), nodes[0]->getNodeInterface());
}

} // namespace focus_manager_test
