// The node base's state: the visibility switches and the monitors told of
// them, the inherited flag word, the setters, the screen point conversion
// and collect-and-play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../timeline/TimeLineTestSupport.h"
#include "../widget/WidgetTestSupport.h"
#include "CapturingSink.h"
#include "GuiNodeTestSupport.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test::node {
namespace {

using tvn::gui::GuiNode;

// A node under a widget whose manager has a recording monitor.
struct MonitoredTree {
    // Declaration order matters here: members are destroyed in reverse, so the node goes before
    // the log and the widget it was built with. The manager does not keep the monitor alive; this
    // shared pointer does.
    widget::TestWidget layer = widget::makeWidget("L");
    std::shared_ptr<RecordingMonitor> monitor = std::make_shared<RecordingMonitor>();
    Log log;
    LoggingNode node{"n", log, layer.get()};
    // Appended to the node in the constructor and not deleted here; from then on it belongs to the
    // tree.
    LoggingNode* child = new LoggingNode("c", log, layer.get(), &node);

    MonitoredTree()
    {
        layer.manager->addMonitor(monitor);
        node.appendChild(child, false);
        // Drops whatever was written while the tree was built, so the tests compare only their own
        // steps.
        log.clear();
    }
};

TEST(GuiNodeVisibility, SwitchesNotifyOnlyWhenVisibilityChanges)
{
    MonitoredTree tree;
    // Visibility depends on separate switches: open or closed, shown or hidden, and one set by the
    // parent. One that is off is enough to make the node invisible, and monitors hear of a change
    // in the result, not of each switch.
    tree.node.close();
    EXPECT_FALSE(tree.node.isVisible());
    EXPECT_EQ(tree.monitor->events, (Log{"n 0", "c 0"})) << "the node, then its children";
    tree.node.hide(true);
    tree.node.close();
    EXPECT_EQ(tree.monitor->events.size(), 2u) << "already invisible: nothing happens";

    // The layout clears the shown switch of the closed node; showing it
    // again only stores the switch.
    ScopedMemoryFiles files;
    files.access.files["node.gut"] = "<Node><Name>n</Name><IsVisible>false</IsVisible><Children/></Node>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("node.gut", false), tvn::gui::GutDocument::kSuccess);
    tree.node.loadLayout(*document.getFirstEntry());
    tree.node.show(true);
    EXPECT_FALSE(tree.node.isVisible()) << "still closed";
    EXPECT_EQ(tree.monitor->events.size(), 2u);
    EXPECT_TRUE(tree.log.empty()) << "no update while still invisible";

    // Closed was the last switch still off, so this one call changes the result. It tells the
    // monitor of both nodes and runs one update on each.
    tree.node.open();
    EXPECT_TRUE(tree.node.isVisible()) << "show had set the switch";
    EXPECT_EQ(tree.monitor->events, (Log{"n 0", "c 0", "n 1", "c 1"}));
    EXPECT_EQ(tree.log, (Log{"n:update", "c:update"})) << "updated once so it draws this frame";

    // Off by the parent alone: isVisible follows this switch while isVisibleIgnoringParent leaves
    // it out, and the event count stays at four.
    tree.node.setShownByParent(false);
    EXPECT_FALSE(tree.node.isVisible());
    EXPECT_TRUE(tree.node.isVisibleIgnoringParent());
    EXPECT_EQ(tree.monitor->events.size(), 4u) << "the third switch tells nobody";
}

TEST(GuiNodeVisibility, HiddenCoversTransparentNodes)
{
    MonitoredTree tree;
    // Alpha at or below zero counts as hidden, but the node stays visible in the sense that
    // matters for updates. isShownInTree takes the alpha into account, isVisibleInTree does not.
    tree.child->setAlpha(0.0f);
    EXPECT_TRUE(tree.child->isVisible()) << "still updated and animated";
    EXPECT_TRUE(tree.child->isHidden());
    EXPECT_TRUE(tree.child->isVisibleInTree());
    EXPECT_FALSE(tree.child->isShownInTree());
    tree.child->setAlpha(-1.0f);
    EXPECT_TRUE(tree.child->isHidden());
    tree.child->setAlpha(0.1f);
    EXPECT_FALSE(tree.child->isHidden());
    EXPECT_TRUE(tree.child->isShownInTree());
    // The child's own switches are untouched, so its isVisible stays true; only the two tree
    // questions look at the ancestors.
    tree.node.close();
    EXPECT_FALSE(tree.child->isVisibleInTree()) << "an ancestor is closed";
    EXPECT_FALSE(tree.child->isShownInTree());
    EXPECT_TRUE(tree.child->isVisible());
    tree.node.open();
    // Above the root node the walk goes on to the owner widget, which can hide the whole tree.
    tree.layer->setShown(false);
    EXPECT_FALSE(tree.child->isVisibleInTree()) << "the owner widget is not shown";
    tree.layer->setShown(true);

    // Hidden from a layout tool's preview, but still visible.
    tree.layer.manager->setPreviewMode(true);
    ScopedMemoryFiles files;
    files.access.files["node.gut"] = "<Node><Name>c</Name><IsVisiblePreview>false</IsVisiblePreview><Children/></Node>";
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("node.gut", false), tvn::gui::GutDocument::kSuccess);
    // The preview setting counts here because the manager is in preview mode. It affects isHidden
    // only and leaves isVisible true, just like a zero alpha.
    tree.child->loadLayout(*document.getFirstEntry());
    EXPECT_TRUE(tree.child->isVisible());
    EXPECT_TRUE(tree.child->isHidden());
}

TEST(GuiNodeVisibility, MonitorsAreHeldWhileToldAndPrunedWhenGone)
{
    MonitoredTree tree;
    tvn::gui::GuiManagerTestSeam seam(*tree.layer.manager);
    auto second = std::make_shared<RecordingMonitor>();
    tree.layer.manager->addMonitor(second);
    // Weak pointers to both monitors show when they are really freed without keeping them alive.
    std::weak_ptr<RecordingMonitor> first = tree.monitor;
    // Refers to a member of the first monitor, so it may be read only while that monitor lives.
    // The callback therefore copies the events into kept before it drops the reference, and the
    // checks below read only the copy.
    Log& firstEvents = tree.monitor->events;
    Log kept;
    // The first monitor drops the only other references to both monitors
    // while it is being told.
    tree.monitor->onNext = [&tree, &second, &firstEvents, &kept] {
        kept = firstEvents;
        tree.monitor.reset();
        second.reset();
    };
    std::weak_ptr<RecordingMonitor> dropped = second;
    // The walk must hold the monitor it is telling, or that monitor would be destroyed in the
    // middle of its own callback. The child's turn comes after the drop, so kept has one entry.
    tree.node.hide(true);
    EXPECT_EQ(kept, Log{"n 0"});
    EXPECT_TRUE(first.expired()) << "released once the walk let go of it";
    EXPECT_TRUE(dropped.expired());
    // The manager's list held only expired entries by then; they are removed while walking, with
    // no separate call.
    EXPECT_EQ(seam.monitorCount(), 0u) << "gone monitors are removed during the walks";
    // Changing visibility must still work with no monitor left.
    tree.node.show(true);
    EXPECT_TRUE(tree.node.isVisible());
}

TEST(GuiNodeFlags, InheritedWordTakesTheWidgetsAtTheRoot)
{
    widget::TestWidget layer = widget::makeWidget("L");
    GuiNode root(layer.get(), nullptr);
    auto* child = new GuiNode(layer.get(), &root);
    root.appendChild(child, false);
    EXPECT_TRUE(child->isEnabled());
    // False sets the given bits and true clears them, as in "enabled: no". The widget's word is
    // combined when a node asks, so both nodes see 0x100 at once without storing it.
    layer->setFlags(false, 0x100);
    EXPECT_EQ(root.getInheritedFlags(), 0x100u);
    EXPECT_EQ(child->getInheritedFlags(), 0x100u);
    EXPECT_FALSE(child->isEnabled());
    // The answer is the child's own word, still 0, and not the inherited 0x100. Afterwards the
    // inherited word is 0x100 | 0x1 = 0x101.
    EXPECT_EQ(child->setFlag(false, 0x1), 0) << "answers the word before";
    EXPECT_EQ(child->getInheritedFlags(), 0x101u);
    layer->setFlags(true, 0x100);
    root.setEnabled(false);
    // Exactly the disabled bit: neither the widget's earlier flags nor the child's 0x1 have found
    // their way into the root's own word.
    EXPECT_EQ(root.getFlags(), GuiNode::kFlagDisabled);
    EXPECT_FALSE(child->hasNoFlag(GuiNode::kFlagDisabled)) << "inherited from the parent";
    EXPECT_TRUE(child->hasNoFlag(0x2));
    root.setEnabled(true);
    // The last bit still set on the path from child to widget; once it is cleared the child is
    // enabled again.
    child->setFlag(true, 0x1);
    EXPECT_TRUE(child->isEnabled());
    // With no parent and no widget the inherited word is just the node's own.
    GuiNode ownerless;
    ownerless.setFlag(false, 0x8);
    EXPECT_EQ(ownerless.getInheritedFlags(), 0x8u);
}

TEST(GuiNodeSetters, SizeOverTheLimitIsLoggedAndStored)
{
    GuiNode node;
    EXPECT_FALSE(node.isRelayoutPending());
    node.setSize(0.0f, 0.0f);
    EXPECT_TRUE(node.isRelayoutPending()) << "asked for even when nothing changed";
    CapturingSink sink;
    // The size is reported but not cut down. Only the width is too large, so there must be no
    // message for the height.
    node.setSize(70000.0f, 10.0f);
    EXPECT_EQ(node.getSize(), (GuiNode::Pair{70000.0f, 10.0f}));
    EXPECT_TRUE(sink.contains("[tvngui] size over w 70000.000000"));
    EXPECT_FALSE(sink.contains("size over h"));
    // 65536 itself is already reported as over the limit. The width is passed again unchanged, so
    // the sink ends with two messages: one for the width from the first call and one for the
    // height from this one.
    node.setSize(70000.0f, 65536.0f);
    EXPECT_TRUE(sink.contains("[tvngui] size over h 65536.000000"));
    EXPECT_EQ(sink.texts().size(), 2u) << "an unchanged width is not logged again";
}

TEST(GuiNodeSetters, ChangedValuesOnlyMarkTheNode)
{
    GuiNode node;
    // A forced update clears both marks, so a mark seen later can only come from a setter.
    node.updateRecursive(0.0f, true);
    ASSERT_FALSE(node.isTransformDirty());
    ASSERT_FALSE(node.isColorDirty());
    // These are the values a new node starts with, so none of the five calls is a change.
    node.setPosition(0.0f, 0.0f);
    node.setScale(1.0f, 1.0f);
    node.setRotation(0.0f, 0.0f);
    node.setPositionOffset(0.0f, 0.0f);
    node.setAlpha(1.0f);
    EXPECT_FALSE(node.isTransformDirty()) << "values set again mark nothing";
    EXPECT_FALSE(node.isColorDirty());
    // One differing component is enough: x stays 1 and only y changes. Scale marks the transform
    // and alpha the colour.
    node.setScale(1.0f, 2.0f);
    EXPECT_TRUE(node.isTransformDirty());
    node.setAlpha(0.5f);
    EXPECT_TRUE(node.isColorDirty());
}

TEST(GuiNodeSetters, WorldPositionGoesThroughTheParentsInverse)
{
    widget::TestWidget layer = widget::makeWidget("L");
    GuiNode parent(layer.get(), nullptr);
    auto* child = new GuiNode(layer.get(), &parent);
    parent.appendChild(child, false);
    parent.setPosition(100.0f, 50.0f);
    parent.setScale(2.0f, 4.0f);
    // The conversion uses the parent's computed transform, so the parent must be updated after its
    // position and scale are set; otherwise the child would be placed by the old one.
    parent.updateRecursive(0.0f, true);
    // The parent's offset is taken off first and the scale divided out: (120 - 100) / 2 = 10 and
    // (70 - 50) / 4 = 5.
    child->setWorldPosition(120.0f, 70.0f);
    EXPECT_EQ(child->getPosition(), (GuiNode::Pair{10.0f, 5.0f}));

    // A parent scaled to nothing has no inverse: the position stays.
    parent.setScale(0.0f, 0.0f);
    parent.updateRecursive(0.0f, true);
    // The call is ignored, so the child keeps 10, 5 from before and no division by zero reaches
    // its position.
    child->setWorldPosition(300.0f, 300.0f);
    EXPECT_EQ(child->getPosition(), (GuiNode::Pair{10.0f, 5.0f}));

    GuiNode alone;
    alone.setWorldPosition(7.0f, 8.0f);
    EXPECT_EQ(alone.getPosition(), (GuiNode::Pair{7.0f, 8.0f})) << "without parent and owner: the point itself";
}

TEST(GuiNodeSetters, ContentSizeCoversDescendants)
{
    GuiNode root;
    root.setSize(10.0f, 10.0f);
    auto* a = new GuiNode(nullptr, &root);
    root.appendChild(a, false);
    a->setPosition(5.0f, 0.0f);
    a->setSize(10.0f, 4.0f);
    auto* text = new tvn::gui::TextNode(nullptr, a);
    a->appendChild(text, false);
    text->setPosition(2.0f, 20.0f);
    text->setSize(1.0f, 1.0f);
    // Content size adds positions down the tree. Node a reaches 5 + 10 = 15 and 4; the text starts
    // at 5 + 2 = 7 and 20, and its measured 30 x 6 takes it to 37 and 26. With its set size of 1 x
    // 1 it would reach only 8 and 21.
    text->setContentSize(30.0f, 6.0f);
    EXPECT_EQ(root.getContentSize(), (GuiNode::Pair{37.0f, 26.0f})) << "a text node counts with its measured size";
    a->setExcludedFromExtent(false);
    // The children extent uses the direct child's own size, 5 + 10 and 0 + 4, and leaves out the
    // text below it. Once the child is excluded nothing remains, so the result is zero.
    EXPECT_EQ(root.getChildrenExtent(), (GuiNode::Pair{15.0f, 4.0f}));
    a->setExcludedFromExtent(true);
    EXPECT_EQ(root.getChildrenExtent(), (GuiNode::Pair{0.0f, 0.0f}));

    // The screen rectangle starts as (0, 0, 1, 1): left and top are inside,
    // right and bottom are not.
    EXPECT_TRUE(root.hitTest(0, 0));
    EXPECT_FALSE(root.hitTest(1, 0));
    EXPECT_FALSE(root.hitTest(0, 1));
    EXPECT_FALSE(root.hitTest(-1, 0));
}

// A node whose timeline knows the label "in".
void giveTimeLine(GuiNode& node, tvn::gui::GutDocument& document)
{
    // The document must already be loaded, since its first entry is read here. The timeline is
    // bound to the node and prepared before the node takes ownership, so each node has its own
    // even when several are read from one document.
    auto timeLine = std::make_unique<tvn::gui::NodeTimeLine>();
    timeLine->load(&node, document.getFirstEntry(), timeLine.get(), false);
    timeLine->prepare();
    node.setTimeLine(std::move(timeLine));
}

TEST(GuiNodeTimeline, PlayOnTaggedReusesTheManagersScratchList)
{
    ScopedMemoryFiles files;
    // Two ranges on one track: "idle" from 0 to 10 and "in" from 10 to 30, each closed by a Stop
    // label. With "idle" in front, reaching "in" shows that the label was looked up by name.
    files.access.files["timeline.gut"] =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "idle"), xmlLabel(10, "Stop", "idle_end"),
                                          xmlLabel(10, "Play", "in"), xmlLabel(30, "Stop", "in_end")})});
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("timeline.gut", false), tvn::gui::GutDocument::kSuccess);
    widget::TestWidget layer = widget::makeWidget("L");
    GuiNode root(layer.get(), nullptr);
    auto* animated = new GuiNode(layer.get(), &root);
    auto* still = new GuiNode(layer.get(), &root);
    auto* other = new GuiNode(layer.get(), &root);
    for (GuiNode* child : {animated, still, other}) {
        root.appendChild(child, false);
    }
    // Three cases: tagged with a timeline, tagged without one, and with a timeline but no tag.
    // Only the first should end up playing.
    animated->setTag(qid("t"));
    still->setTag(qid("t"));
    giveTimeLine(*animated, document);
    giveTimeLine(*other, document);

    // A failed start is reported by the return value, so callers may try a label without checking
    // for a timeline first.
    EXPECT_FALSE(still->playAnimation(qid("in"))) << "no timeline";
    EXPECT_FALSE(other->playAnimation(qid("none"))) << "no such label";
    root.playAnimationOnTagged(qid("t"), qid("in"));
    EXPECT_EQ(animated->getTimeLine()->getCurrentLabel(), qid("in"));
    EXPECT_NE(other->getTimeLine()->getCurrentLabel(), qid("in")) << "untagged";
    // A reference to the manager's own list, which keeps the last result after the call. It holds
    // every tagged node in child order, also the one that has nothing to play.
    std::vector<GuiNode*>& scratch = layer.manager->getScratchNodes(tvn::gui::kPlayOnTaggedScratchSlot);
    EXPECT_EQ(scratch, (std::vector<GuiNode*>{animated, still}));

    // Counted after the first call has let the list grow, so the second call has room enough and
    // should allocate nothing.
    const std::uint32_t blocks = orlet::OlMemoryProvider::getBlockCount();
    root.playAnimationOnTaggedVariant(qid("t"), qid("in"));
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocks) << "the list is reused, not made again";
    // Two and not four: the list is emptied before it is filled again.
    EXPECT_EQ(scratch.size(), 2u);
}

TEST(GuiNodeTimeline, TimeAndPauseReachTheTimelines)
{
    ScopedMemoryFiles files;
    files.access.files["timeline.gut"] =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end")})});
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load("timeline.gut", false), tvn::gui::GutDocument::kSuccess);
    GuiNode root;
    auto* child = new GuiNode(nullptr, &root);
    root.appendChild(child, false);
    auto* grandchild = new GuiNode(nullptr, child);
    child->appendChild(grandchild, false);
    // Three levels, each with a timeline, so the checks can tell how deep a call reaches.
    for (GuiNode* node : {&root, child, grandchild}) {
        giveTimeLine(*node, document);
    }
    // 0.25 has an exact binary form, so the exact comparison holds.
    root.setAnimationTime(0.25f);
    EXPECT_EQ(root.getAnimationTime(), 0.25f);
    GuiNode bare;
    // Without a timeline the time is dropped, and reading it gives 0.
    bare.setAnimationTime(1.0f);
    EXPECT_EQ(bare.getAnimationTime(), 0.0f) << "no timeline";

    // Reaches the node and its direct children only; a deeper tree needs the call on each level.
    root.setAnimationPausedWithChildren(true);
    EXPECT_TRUE(root.getTimeLine()->isPaused());
    EXPECT_TRUE(child->getTimeLine()->isPaused());
    EXPECT_FALSE(grandchild->getTimeLine()->isPaused()) << "grandchildren are not visited";

    // A copy gets timelines of its own, bound to the copied nodes.
    std::unique_ptr<GuiNode> copy(root.clone(nullptr));
    ASSERT_NE(copy->getTimeLine(), nullptr);
    // A shared timeline would go on driving the original's nodes, so the copy's must be another
    // object and point to the copied node, for the child too. Starting "in" on the copy shows that
    // the labels came along.
    EXPECT_NE(copy->getTimeLine(), root.getTimeLine());
    EXPECT_EQ(copy->getTimeLine()->getNode(), copy.get());
    EXPECT_EQ(copy->getFirstChild()->getTimeLine()->getNode(), copy->getFirstChild());
    EXPECT_TRUE(copy->playAnimation(qid("in")));
}

} // namespace
} // namespace dravel::test::node
