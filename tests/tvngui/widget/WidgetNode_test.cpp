/*
 * Plays labelled ranges of a widget node's timeline to show and hide it, and checks what that does
 * to its visibility, its input, the focus manager's reserved list and the widget monitors. One
 * fixture builds a node without a widget and fills its timeline from an in-memory document; the
 * other loads a node from layout XML inside a managed widget. A show or hide call only starts a
 * range, so the tests then step time by hand, the timeline before the node update. The effects
 * tied to the end of a range are checked after those steps.
 */
#include "tvn/gui/WidgetNode.h"

#include <gtest/gtest.h>

#include <memory>

#include "../GutTestFiles.h"
#include "../component/ComponentSceneSupport.h"
#include "../timeline/TimeLineTestSupport.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test {
namespace {

using tvn::gui::WidgetNode;

// A widget node without an owner whose timeline holds "in" (frames 0-30)
// and "out" (frames 30-60), each ending in a "Stop".
struct AnimatedNode {
    // Members are destroyed in reverse order, so the node and its timeline go before the document
    // and the files they were loaded from.
    ScopedMemoryFiles files;
    tvn::gui::GutDocument document;
    WidgetNode node{nullptr, nullptr};

    AnimatedNode()
    {
        // Both ranges meet at frame 30, where the "Stop" of "in" is listed ahead of the "Play" of
        // "out".
        files.access.files["timeline.gut"] =
            xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end"),
                                              xmlLabel(30, "Play", "out"), xmlLabel(60, "Stop", "out_end")})});
        // A fatal ASSERT cannot be used in a constructor, so a failed load is reported and
        // construction goes on.
        EXPECT_EQ(document.load("timeline.gut", false), tvn::gui::GutDocument::kSuccess);
        auto timeLine = std::make_unique<tvn::gui::NodeTimeLine>();
        // The timeline is loaded for this node and prepared while the fixture still owns it; the
        // move then hands it to the node.
        timeLine->load(&node, document.getFirstEntry(), timeLine.get(), false);
        timeLine->prepare();
        node.setTimeLine(std::move(timeLine));
    }
};

TEST(WidgetNode, HideWithLabelHidesWhenItsRangeEnds)
{
    AnimatedNode animated;
    WidgetNode& node = animated.node;
    // This fixture does no relayout, so the test itself makes the node a listener of its timeline.
    node.getTimeLine()->addListener(&node);
    node.hideWithLabel(qid("out"), false);
    EXPECT_TRUE(node.isVisible()) << "visible while the range plays";
    EXPECT_FALSE(node.isEnabled()) << "no input on the way out";
    EXPECT_EQ(node.getTimeLine()->getCurrentLabel(), qid("out"));
    // At most four steps of 0.5, 2.0 in all. The loop ends as soon as the node hides, so the test
    // does not depend on which step finishes the range.
    for (int frame = 0; frame < 4 && node.isVisible(); ++frame) {
        node.advanceTimeLineRecursive(0.5f, false);
        node.updateRecursive(0.5f, false);
    }
    EXPECT_FALSE(node.isVisible());
    // The finished hide has cleared its label, so nothing of it is pending when the show below
    // starts.
    EXPECT_TRUE(tvn::gui::isZeroId(node.getHideLabel()));

    node.showWithLabel(qid("in"), false);
    EXPECT_TRUE(node.isVisible());
    EXPECT_TRUE(node.isEnabled());
    EXPECT_TRUE(node.getTimeLine()->isPlaying());
    EXPECT_EQ(node.getShowLabel(), qid("in"));
}

TEST(WidgetNode, LabelOnlyHideWithoutThatLabelHidesAtOnce)
{
    AnimatedNode animated;
    // No frame is run here: with no such label to play, the call itself has to hide the node.
    animated.node.hideWithLabelOnly(qid("missing"));
    EXPECT_FALSE(animated.node.isVisible());
    // The node was built with a null widget, and the reserved show must still make it visible and
    // start the label.
    animated.node.showReserved(qid("in"));
    EXPECT_TRUE(animated.node.isVisible());
    EXPECT_TRUE(animated.node.getTimeLine()->isPlaying());
}

// "in_start" (frames 0-10) and "out_start" (20-30), each ending in a Stop.
std::string menuTimeLine(const std::string& extraLabel = {})
{
    std::vector<std::string> labels = {xmlLabel(0, "Play", "in_start"), xmlLabel(10, "Stop", "in_end"),
                                       xmlLabel(20, "Play", "out_start"), xmlLabel(30, "Stop", "out_end")};
    // With "com_in" this adds a third range, frames 40-50, that ends in "com_in_end".
    if (!extraLabel.empty()) {
        labels.push_back(xmlLabel(40, "Play", extraLabel));
        labels.push_back(xmlLabel(50, "Stop", extraLabel + "_end"));
    }
    return xmlTimeLine({xmlList(kLabelType, labels)});
}

// A widget node of a managed widget with the menu labels, a child with a
// "com_in" label, and its timeline listened to as after a relayout.
struct MenuScene : ComponentScene {
    // Held by pointer so that a test can destroy the node while the widget and its manager, owned
    // by the base, live on.
    std::unique_ptr<WidgetNode> node;

    MenuScene()
    {
        // The child has "in_start" and "out_start" as well as "com_in", so a test can tell which
        // label was chosen for it.
        const std::string child =
            "<ComponentNode><Name>child</Name><Children/>" + menuTimeLine("com_in") + "</ComponentNode>";
        node = std::make_unique<WidgetNode>(widget.get(), nullptr);
        node->loadLayout(read("<WidgetNode><Name>root</Name><Size><W>100</W><H>100</H></Size><Children>" + child +
                              "</Children>" + menuTimeLine() + "</WidgetNode>"));
        node->relayoutRecursive();
    }

    tvn::gui::GuiFocusManager& focus() { return *manager->getFocusManager(); }
    // Returns a std::string, so comparing it with a literal compares the text and not pointers.
    std::string current() const { return node->getTimeLine()->getCurrentLabel().c_str(); }
    void runFrames(int count)
    {
        // Each step is 0.25, so four steps make 1.0 and eight make 2.0.
        for (int i = 0; i < count; ++i) {
            node->advanceTimeLineRecursive(0.25f, false);
            node->updateRecursive(0.25f, false);
        }
    }
};

// Keeps the widget events in the order they arrive, each as the number its callback passes and the
// node's name, such as "20 root". The other callbacks record nothing, so the tests can compare the
// whole list.
class WidgetMonitor : public tvn::gui::IGuiMonitor {
public:
    std::vector<std::string> events;
    void onAttached(tvn::gui::IGuiManager*) override {}
    void onMenuLoaded(tvn::gui::GuiMenu*) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu*) override {}
    void onWidgetOpenStart(tvn::gui::IGuiWidgetNode* node) override { record(20, node); }
    void onWidgetOpened(tvn::gui::IGuiWidgetNode* node) override { record(21, node); }
    void onWidgetClosed(tvn::gui::IGuiWidgetNode* node) override { record(22, node); }

private:
    void record(int operation, tvn::gui::IGuiWidgetNode* node)
    {
        events.push_back(std::to_string(operation) + " " + node->getNode()->getName().c_str());
    }
};

TEST(WidgetNode, MenuStatesNotifyMonitors)
{
    MenuScene scene;
    // Shared with the manager; the test keeps its own pointer to read the events.
    auto monitor = std::make_shared<WidgetMonitor>();
    scene.manager->addMonitor(monitor);
    scene.node->broadcastOpenStart();
    // No frame is run between the broadcasts: the label and the event are there as soon as the
    // call returns.
    EXPECT_EQ(scene.current(), "in_start");
    EXPECT_EQ(monitor->events, std::vector<std::string>{"20 root"});
    scene.node->broadcastOpened();
    EXPECT_EQ(monitor->events, (std::vector<std::string>{"20 root", "21 root"}));
    scene.node->broadcastCloseStart();
    EXPECT_EQ(scene.current(), "out_start");
    scene.node->broadcastClosed();
    EXPECT_EQ(monitor->events, (std::vector<std::string>{"20 root", "21 root", "22 root"}));

    // A hidden node plays nothing, yet the monitors hear of it.
    scene.node->getTimeLine()->stop();
    // The close above left "out_start" playing. Without the stop before this line, the check that
    // nothing plays could not tell an old range from a new one.
    scene.node->hide(true);
    scene.node->broadcastOpenStart();
    EXPECT_FALSE(scene.node->getTimeLine()->isPlaying());
    // The last event before this was "22 root", so a "20 root" at the end must be new.
    EXPECT_EQ(monitor->events.back(), "20 root");
}

TEST(WidgetNode, ReservedShowHoldsTheFocusWhileItsLabelPlays)
{
    MenuScene scene;
    WidgetNode* node = scene.node.get();
    node->hide(true);
    // An empty label makes the node choose "in_start".
    node->showReserved({});
    EXPECT_EQ(scene.current(), "in_start");
    EXPECT_EQ(scene.focus().getReservedWidgets(), std::vector<WidgetNode*>{node});
    // Four steps of 0.25 carry the timeline past the ten frames of "in_start", and its end takes
    // the node off the list.
    scene.runFrames(4);
    EXPECT_TRUE(scene.focus().getReservedWidgets().empty());

    // Destroyed while reserved: the node leaves the list.
    node->hide(true);
    node->showReserved({});
    // Without this check the empty list after the reset could mean that the node was never
    // reserved.
    ASSERT_EQ(scene.focus().getReservedWidgets(), std::vector<WidgetNode*>{node});
    scene.node.reset();
    EXPECT_TRUE(scene.focus().getReservedWidgets().empty()) << "a destroyed node leaves the focus lists";
}

TEST(WidgetNode, WidgetActionsPlayTheComponentLabels)
{
    MenuScene scene;
    WidgetNode* node = scene.node.get();
    tvn::gui::GuiNode* child = node->getFirstChild();
    node->hide(true);
    // One call starts different labels: "in_start" on the node itself and "com_in" on its child,
    // although the child has an "in_start" too.
    node->showForWidget({});
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(scene.current(), "in_start");
    EXPECT_STREQ(child->getTimeLine()->getCurrentLabel().c_str(), "com_in");

    // Hidden by its widget while its show plays: visible until "out_start" ends.
    node->hideForWidget({});
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(scene.current(), "out_start");
    EXPECT_FALSE(node->isEnabled());
    // Visibility goes only when the range ends, so this runs 2.0 in all, twice what the reserved
    // show above is given.
    scene.runFrames(8);
    EXPECT_FALSE(node->isVisible());
    // The show was cut short by the hide, and even so no reservation is left behind.
    EXPECT_TRUE(scene.focus().getReservedWidgets().empty());
}

} // namespace
} // namespace dravel::test
