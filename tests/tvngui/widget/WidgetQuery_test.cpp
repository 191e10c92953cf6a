#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../timeline/TimeLineTestSupport.h"
#include "WidgetTestSupport.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/CustomComponentNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::widget {
namespace {

using tvn::gui::ButtonComponentNode;
using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::WidgetNode;

struct Behaviour : tvn::gui::IGuiNodeBehavior {};

struct AnimationBehaviour : tvn::gui::IGuiAnimationBehavior {
    void onAnimationEnd(GuiNode*, const orlet::OlQID&) override {}
    void onAnimationTrigger(GuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(GuiNode*, const char*, const char*) override {}
};

// A widget with its back and front nodes; the front node also holds a
// tagged button, which no query may find.
TestWidget makeSetUpWidget()
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, true, false);
    ButtonComponentNode* hidden = widget->getFrontNode()->addButtonChild(false, 0, 0, 10, 10);
    hidden->setTag(id("hidden"));
    return widget;
}

TEST(WidgetQuery, BackButtonFirst)
{
    TestWidget widget = makeSetUpWidget();
    GuiNode* backButton = widget->getBackNode()->getFirstChild();

    ButtonComponentNode* found = nullptr;
    ASSERT_TRUE(widget->findButton(found, {}));
    EXPECT_EQ(found, backButton);

    CollisionNode* hit = nullptr;
    ASSERT_TRUE(widget->findCollision(hit, {}));
    EXPECT_EQ(hit, static_cast<ButtonComponentNode*>(backButton)->getCollisionNode());

    ButtonComponentNode* untouched = found;
    EXPECT_FALSE(widget->findButton(untouched, id("hidden"))) << "the front node's tree is never searched";
    EXPECT_EQ(untouched, found) << "out is written only on a hit";
}

TEST(WidgetQuery, CollectAppendsAndSkipsTheFrontTree)
{
    TestWidget widget = makeSetUpWidget();
    std::vector<CollisionNode*> hits;
    widget->collectCollision(hits, {});
    ASSERT_EQ(hits.size(), 1u) << "the back button's hit area, not the front catcher";
    widget->collectCollision(hits, {});
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], hits[1]);

    std::vector<GuiNode*> visited;
    widget->forEachNode({}, [&visited](GuiNode* node) { visited.push_back(node); });
    ASSERT_EQ(visited.size(), 3u) << "back node, its button, the button's hit area: node before children";
    EXPECT_EQ(visited[0], widget->getBackNode());
    EXPECT_EQ(visited[1], widget->getBackNode()->getFirstChild());
    EXPECT_EQ(visited[2], hits[0]);

    std::vector<ButtonComponentNode*> tagged;
    widget->collectButton(tagged, id("tvngui_back_b"));
    EXPECT_EQ(tagged.size(), 1u);
    widget->collectButton(tagged, id("tvngui_back_w"));
    EXPECT_EQ(tagged.size(), 1u) << "the tag of another kind's node selects nothing";
}

TEST(WidgetQuery, WidgetCollectionIsRootLevelWithTheFrontNode)
{
    TestWidget widget = makeWidget();
    widget->setup(1, true, false, false);
    std::vector<WidgetNode*> widgets;
    widget->collectWidget(widgets, {});
    EXPECT_EQ(widgets, std::vector<WidgetNode*>{widget->getFrontNode()});
    WidgetNode* found = nullptr;
    EXPECT_FALSE(widget->findWidget(found, {}));
}

TEST(WidgetQuery, ListenerBehavioursRegisterOnce)
{
    TestWidget widget = makeSetUpWidget();
    auto* button = static_cast<ButtonComponentNode*>(widget->getBackNode()->getFirstChild());
    Behaviour behaviour;
    widget->addButtonBehavior(&behaviour, {});
    widget->addButtonBehavior(&behaviour, {});
    EXPECT_EQ(button->getListeners().size(), 1u);
    widget->removeButtonBehavior(&behaviour, {});
    EXPECT_TRUE(button->getListeners().empty());

    widget->addCollisionBehavior(&behaviour, {});
    EXPECT_EQ(button->getCollisionNode()->getListeners().size(), 1u);
    EXPECT_TRUE(widget->getFrontCollision()->getListeners().empty());
}

TEST(WidgetQuery, WidgetBehaviourHasOneSlot)
{
    TestWidget widget = makeSetUpWidget();
    Behaviour first;
    Behaviour second;
    widget->addWidgetBehavior(&first, {});
    widget->addWidgetBehavior(&second, {});
    EXPECT_EQ(widget->getBackNode()->getBehavior(), &first);
    EXPECT_EQ(widget->getFrontNode()->getBehavior(), &first) << "root level includes the front node";
    widget->removeWidgetBehavior(&second, {});
    EXPECT_EQ(widget->getBackNode()->getBehavior(), &first);
    widget->removeWidgetBehavior(&first, {});
    EXPECT_EQ(widget->getBackNode()->getBehavior(), nullptr);
}

TEST(WidgetQuery, NodeBehaviourGoesToTimelines)
{
    TestWidget widget = makeSetUpWidget();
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
    widget->setup(1, true, true, false);
    WidgetNode* back = widget->getBackNode();
    WidgetNode* front = widget->getFrontNode();
    WidgetNode* r0 = widget->getRoot(0);
    WidgetNode* r1 = widget->getRoot(1);
    ButtonComponentNode* rootButton = r1->addButtonChild(false, 0, 0, 10, 10);
    WidgetNode* nested = widget->createWidgetNode(0, 0, 10, 10);
    nested->setTag(id("row"));
    r0->appendChild(nested);

    std::vector<ButtonComponentNode*> buttons;
    widget->collectButton(buttons, {});
    EXPECT_EQ(buttons, (std::vector<ButtonComponentNode*>{static_cast<ButtonComponentNode*>(back->getFirstChild()),
                                                          rootButton}));

    // Root level: the front node too, but nothing below a root.
    std::vector<WidgetNode*> level;
    widget->collectWidget(level, {});
    EXPECT_EQ(level, (std::vector<WidgetNode*>{back, r0, r1, front}));
    level.clear();
    widget->collectWidget(level, id("row"));
    EXPECT_EQ(level, std::vector<WidgetNode*>{r1});

    // Whole trees, but never the front node.
    std::vector<WidgetNode*> visited;
    widget->forEachWidget({}, [&visited](WidgetNode* node) { visited.push_back(node); });
    EXPECT_EQ(visited, (std::vector<WidgetNode*>{back, r0, nested, r1}));
    WidgetNode* found = nullptr;
    ASSERT_TRUE(widget->findWidget(found, id("row")));
    EXPECT_EQ(found, nested);
}

TEST(WidgetQuery, NodeBehaviourFollowsLoadedRootTimelines)
{
    const std::string timeLine =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end")})});
    TestWidget widget = loadWidget(
        "<Layer><Widgets><WidgetNode><Name>plain</Name></WidgetNode>"
        "<WidgetNode><Name>timed</Name>" +
        timeLine + "</WidgetNode></Widgets></Layer>");
    ASSERT_NE(widget.get(), nullptr);
    tvn::gui::NodeTimeLine* played = widget->getRoot(1)->getTimeLine();
    ASSERT_NE(played, nullptr);
    RecordingBehavior behaviour;

    widget->addNodeBehavior(&behaviour, {});
    played->stop();
    EXPECT_EQ(behaviour.events, std::vector<std::string>{"end in"});

    widget->removeNodeBehavior(&behaviour, {});
    ASSERT_TRUE(played->play(id("in")));
    played->stop();
    EXPECT_EQ(behaviour.events.size(), 1u);
}

TEST(WidgetQuery, PlainComponentIsTheCustomKind)
{
    TestWidget widget = makeSetUpWidget();
    GuiNode* back = widget->getBackNode();
    tvn::gui::ComponentNode* plain = widget->createComponentNode(back, 0, 0, 10, 10);
    back->appendChild(plain);

    std::vector<tvn::gui::CustomComponentNode*> custom;
    widget->collectCustom(custom, {});
    ASSERT_EQ(custom.size(), 1u) << "the back button is not a plain component";
    EXPECT_EQ(static_cast<GuiNode*>(custom[0]), static_cast<GuiNode*>(plain));
    std::vector<ButtonComponentNode*> buttons;
    widget->collectButton(buttons, {});
    EXPECT_EQ(buttons.size(), 1u);
}

TEST(WidgetQuery, RegisteringAgainAllocatesNothing)
{
    TestWidget widget = makeSetUpWidget();
    Behaviour behaviour;
    // The first round grows the scratch list and the listener list.
    widget->addButtonBehavior(&behaviour, {});
    widget->removeButtonBehavior(&behaviour, {});

    const std::uint32_t blocks = orlet::OlMemoryProvider::getBlockCount();
    widget->addButtonBehavior(&behaviour, {});
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocks);
}

} // namespace
} // namespace dravel::test::widget
