/*
 * Checks how a widget looks up nodes by kind and tag, and how it registers behaviours on the nodes
 * it selects. An empty tag selects every node of the kind asked for. Searches go through the back
 * node's tree and then the roots in order, and leave out the front node's tree; only the
 * root-level widget calls, collecting and registering widget behaviours, take in the front node
 * itself. Find calls give the first hit through an out parameter, while collect calls append to
 * the caller's list. Most tests start from a widget that is already set up, and the later ones
 * load roots from layout XML.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../NodeHandle.h"
#include "../timeline/TimeLineTestSupport.h"
#include "PeakAllocationProbe.h"
#include "WidgetTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::widget {
namespace {

using tvn::gui::ButtonComponentNode;
using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::IGuiButtonComponent;
using tvn::gui::IGuiCollisionNode;
using tvn::gui::IGuiNode;
using tvn::gui::IGuiWidgetNode;
using tvn::gui::WidgetNode;

// Overrides nothing: the tests only look for its address in listener lists and slots. One object
// can stand in for a button, collision or widget listener.
struct Behaviour : tvn::gui::IGuiNodeBehavior,
                   tvn::gui::IGuiButtonBehavior,
                   tvn::gui::IGuiCollisionBehavior,
                   tvn::gui::IGuiWidgetBehavior {};

// The callbacks are empty because its test checks only where the behaviour is registered, not what
// it is told.
struct AnimationBehaviour : tvn::gui::IGuiAnimationBehavior {
    void onEndAnimation(IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationTrigger(IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(IGuiNode*, const orlet::OlQID&, const char*) override {}
};

// A widget with its back and front nodes; the front node also holds a
// tagged button, which no query may find.
TestWidget makeSetUpWidget()
{
    // The tests rely on this setup giving a back node whose first child is the back button, and a
    // front node with a hit area of its own.
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    ButtonComponentNode* hidden = widget->getFrontNode()->addButtonChild(false, 0, 0, 10, 10);
    // The tests give this tag to no other node, so a hit on "hidden" could only come from the
    // front node's tree.
    hidden->setTag(id("hidden"));
    return widget;
}

TEST(WidgetQuery, BackButtonFirst)
{
    TestWidget widget = makeSetUpWidget();
    GuiNode* backButton = widget->getBackNode()->getFirstChild();

    IGuiButtonComponent* found = nullptr;
    ASSERT_TRUE(widget->findButton(found, {}));
    EXPECT_EQ(nodeOf(found), backButton);

    IGuiCollisionNode* hit = nullptr;
    ASSERT_TRUE(widget->findCollision(hit, {}));
    // The hit area belongs to the button, one level below it, so the search goes deeper than the
    // back node's direct children.
    EXPECT_EQ(nodeOf(hit), backButton->asButtonComponent()->getCollisionNode());

    // Starts as the earlier hit and not as null, so that a miss which cleared the parameter would
    // be noticed.
    IGuiButtonComponent* untouched = found;
    EXPECT_FALSE(widget->findButton(untouched, id("hidden"))) << "the front node's tree is never searched";
    EXPECT_EQ(untouched, found) << "out is written only on a hit";
}

TEST(WidgetQuery, CollectAppendsAndSkipsTheFrontTree)
{
    TestWidget widget = makeSetUpWidget();
    std::vector<IGuiCollisionNode*> hits;
    widget->collectCollision(hits, {});
    ASSERT_EQ(hits.size(), 1u) << "the back button's hit area, not the front catcher";
    // The list is neither cleared nor checked for duplicates: the second call adds the same hit
    // area again, giving two equal entries.
    widget->collectCollision(hits, {});
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], hits[1]);

    std::vector<GuiNode*> visited;
    widget->forEachNode({}, [&visited](IGuiNode* node) { visited.push_back(node->getNode()); });
    ASSERT_EQ(visited.size(), 3u) << "back node, its button, the button's hit area: node before children";
    EXPECT_EQ(visited[0], widget->getBackNode());
    EXPECT_EQ(visited[1], widget->getBackNode()->getFirstChild());
    EXPECT_EQ(visited[2], nodeOf(hits[0]));

    std::vector<IGuiButtonComponent*> tagged;
    widget->collectButton(tagged, id("tvngui_back_b"));
    EXPECT_EQ(tagged.size(), 1u);
    // The list still holds the back button from the call before, so a size of 1 means that nothing
    // was added.
    widget->collectButton(tagged, id("tvngui_back_w"));
    EXPECT_EQ(tagged.size(), 1u) << "the tag of another kind's node selects nothing";
}

TEST(WidgetQuery, WidgetCollectionIsRootLevelWithTheFrontNode)
{
    TestWidget widget = makeWidget();
    // With the third argument false, unlike in makeSetUpWidget, the collection below holds the
    // front node alone.
    widget->setup(1, true, false, false);
    std::vector<IGuiWidgetNode*> widgets;
    widget->collectWidget(widgets, {});
    EXPECT_EQ(nodesOf(widgets), std::vector<GuiNode*>{widget->getFrontNode()});
    IGuiWidgetNode* found = nullptr;
    // Collecting just gave the front node, but finding walks whole trees without it, so here there
    // is nothing to find.
    EXPECT_FALSE(widget->findWidget(found, {}));
}

TEST(WidgetQuery, ListenerBehavioursRegisterOnce)
{
    TestWidget widget = makeSetUpWidget();
    // The cast is unchecked and relies on the back button being the back node's first child.
    auto* button = static_cast<ButtonComponentNode*>(widget->getBackNode()->getFirstChild());
    Behaviour behaviour;
    widget->addButtonBehavior(&behaviour, {});
    widget->addButtonBehavior(&behaviour, {});
    EXPECT_EQ(button->getListeners().size(), 1u);
    // One removal undoes both additions, since the second one added no entry.
    widget->removeButtonBehavior(&behaviour, {});
    EXPECT_TRUE(button->getListeners().empty());

    // The button listens to its own hit area; the behaviour joins it once.
    const std::vector<tvn::gui::IGuiCollisionBehavior*> before = button->getCollisionNode()->getListeners();
    widget->addCollisionBehavior(&behaviour, {});
    widget->addCollisionBehavior(&behaviour, {});
    std::vector<tvn::gui::IGuiCollisionBehavior*> expected = before;
    expected.push_back(&behaviour);
    EXPECT_EQ(button->getCollisionNode()->getListeners(), expected);
    EXPECT_TRUE(widget->getFrontCollision()->getListeners().empty());
}

TEST(WidgetQuery, WidgetBehaviourHasOneSlot)
{
    TestWidget widget = makeSetUpWidget();
    Behaviour first;
    Behaviour second;
    widget->addWidgetBehavior(&first, {});
    // The slot is already taken, so this call leaves the first behaviour in place.
    widget->addWidgetBehavior(&second, {});
    EXPECT_EQ(widget->getBackNode()->getPageListener(), &first);
    EXPECT_EQ(widget->getFrontNode()->getPageListener(), &first) << "root level includes the front node";
    // Removal clears a slot only if it holds the behaviour passed in; the second never got in, so
    // the first stays.
    widget->removeWidgetBehavior(&second, {});
    EXPECT_EQ(widget->getBackNode()->getPageListener(), &first);
    widget->removeWidgetBehavior(&first, {});
    EXPECT_EQ(widget->getBackNode()->getPageListener(), nullptr);
}

TEST(WidgetQuery, NodeBehaviourGoesToTimelines)
{
    TestWidget widget = makeSetUpWidget();
    // Both nodes get a timeline, so the front node's lack of listeners is due to the search
    // leaving it out and not to a missing timeline. The listener list itself is null until
    // something registers.
    widget->getBackNode()->setTimeLine(std::make_unique<tvn::gui::NodeTimeLine>());
    widget->getFrontNode()->setTimeLine(std::make_unique<tvn::gui::NodeTimeLine>());
    AnimationBehaviour behaviour;
    widget->addNodeBehavior(&behaviour, {});
    ASSERT_NE(widget->getBackNode()->getTimeLine()->getListeners(), nullptr);
    EXPECT_EQ(widget->getFrontNode()->getTimeLine()->getListeners(), nullptr) << "no front tree";
}

TEST(WidgetQuery, RootsAreSearchedAfterTheBackNode)
{
    TestWidget widget = loadWidget(
        "<Layer><ResolutionWidth>100</ResolutionWidth><Widgets>"
        "<WidgetNode><Name>r0</Name></WidgetNode>"
        "<WidgetNode><Name>r1</Name><Tag>row</Tag></WidgetNode></Widgets></Layer>");
    ASSERT_NE(widget.get(), nullptr);
    // Setup comes after loading and puts the back and front nodes beside the two loaded roots.
    widget->setup(1, true, true, false);
    WidgetNode* back = widget->getBackNode();
    WidgetNode* front = widget->getFrontNode();
    WidgetNode* r0 = widget->getRoot(0);
    WidgetNode* r1 = widget->getRoot(1);
    ButtonComponentNode* rootButton = r1->addButtonChild(false, 0, 0, 10, 10);
    // The nested node shares the tag "row" with r1 but sits below r0. It therefore comes before r1
    // in a walk of the whole tree and is absent at root level, which lets the checks below tell
    // the two kinds of search apart.
    WidgetNode* nested = widget->createWidgetNode(0, 0, 10, 10);
    nested->setTag(id("row"));
    r0->appendChild(nested, false);

    std::vector<IGuiButtonComponent*> buttons;
    widget->collectButton(buttons, {});
    EXPECT_EQ(nodesOf(buttons), (std::vector<GuiNode*>{back->getFirstChild(), rootButton}));

    // Root level: the front node too, but nothing below a root.
    std::vector<IGuiWidgetNode*> level;
    widget->collectWidget(level, {});
    EXPECT_EQ(nodesOf(level), (std::vector<GuiNode*>{back, r0, r1, front}));
    // Collecting appends, so without this the four nodes found above would still be in the list.
    level.clear();
    widget->collectWidget(level, id("row"));
    EXPECT_EQ(nodesOf(level), std::vector<GuiNode*>{r1});

    // Whole trees, but never the front node.
    std::vector<GuiNode*> visited;
    widget->forEachWidget({}, [&visited](IGuiWidgetNode* node) { visited.push_back(node->getNode()); });
    EXPECT_EQ(visited, (std::vector<GuiNode*>{back, r0, nested, r1}));
    IGuiWidgetNode* found = nullptr;
    // The same tag gave r1 when collected at root level; finding goes into r0's tree first and
    // meets the nested node.
    ASSERT_TRUE(widget->findWidget(found, id("row")));
    EXPECT_EQ(nodeOf(found), nested);
}

TEST(WidgetQuery, NodeBehaviourFollowsLoadedRootTimelines)
{
    const std::string timeLine =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end")})});
    // The first root is written without a timeline and the second with one, so registration has to
    // reach past the first.
    TestWidget widget = loadWidget(
        "<Layer><Widgets><WidgetNode><Name>plain</Name></WidgetNode>"
        "<WidgetNode><Name>timed</Name><Children/>" +
        timeLine + "</WidgetNode></Widgets></Layer>");
    ASSERT_NE(widget.get(), nullptr);
    tvn::gui::NodeTimeLine* played = widget->getRoot(1)->getTimeLine();
    ASSERT_NE(played, nullptr);
    RecordingBehavior behaviour;

    widget->addNodeBehavior(&behaviour, {});
    // The test has not called play: "in" starts at frame 0 and is already current after loading,
    // so the stop ends it and reports "end in".
    played->stop();
    EXPECT_EQ(behaviour.events, std::vector<std::string>{"end in"});

    widget->removeNodeBehavior(&behaviour, {});
    // Plays the label again so that the next stop has a range to end; otherwise an unchanged event
    // count would prove nothing.
    ASSERT_TRUE(played->play(id("in")));
    played->stop();
    EXPECT_EQ(behaviour.events.size(), 1u);
}

// The widget makes the bare component base (node factory slot 16), which
// the Custom kind (a layout's "ComponentNode") does not find.
TEST(WidgetQuery, CreatedComponentIsTheBareBase)
{
    TestWidget widget = makeSetUpWidget();
    GuiNode* back = widget->getBackNode();
    tvn::gui::ComponentNode* plain = widget->createComponentNode(back, 0, 0, 10, 10);
    // Puts the component in the searched back tree, so that its absence from the results is due to
    // its kind and not its place.
    back->appendChild(plain, false);
    EXPECT_EQ(plain->asCustomComponent(), nullptr);

    std::vector<tvn::gui::IGuiComponent*> custom;
    widget->collectCustom(custom, {});
    EXPECT_TRUE(custom.empty()) << "neither the back button nor the bare base is a custom component";
    std::vector<IGuiButtonComponent*> buttons;
    widget->collectButton(buttons, {});
    // The one button is the back button; the bare component is not counted as one either.
    EXPECT_EQ(buttons.size(), 1u);
}

TEST(WidgetQuery, RegisteringAgainAllocatesNothing)
{
    TestWidget widget = makeSetUpWidget();
    Behaviour behaviour;
    // The first round grows the scratch list and the listener list.
    widget->addButtonBehavior(&behaviour, {});
    // Removing the entry leaves the lists with the room they have grown, which the measured call
    // then uses again.
    widget->removeButtonBehavior(&behaviour, {});

    // Made after the first round so that its growth is not counted. A peak moves only when use
    // passes it, so the probe has to start at the peak or a small allocation would go unseen.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    widget->addButtonBehavior(&behaviour, {});
    EXPECT_EQ(allocations.peakGrowth(), 0);
}

} // namespace
} // namespace dravel::test::widget
