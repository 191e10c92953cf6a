/*
 * Checks how a widget node ties its visibility and input to the labels of its timeline. Each test
 * builds an AnimatedNode, which loads the timeline from an in-memory file and hands it to the
 * node. Hiding with a label that exists plays that range first and hides at its end, while a label
 * that is missing hides at once. Both tests then show the node again and expect the timeline to
 * play.
 */
#include "tvn/gui/WidgetNode.h"

#include <gtest/gtest.h>

#include <memory>

#include "../GutTestFiles.h"
#include "../timeline/TimeLineTestSupport.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"

namespace dravel::test {
namespace {

using tvn::gui::WidgetNode;

// A widget node without an owner whose timeline holds "in" (frames 0-30)
// and "out" (frames 30-60), each ending in a "Stop".
struct AnimatedNode {
    // Declared first, so it is constructed before the document and the node and destroyed after
    // them.
    ScopedMemoryFiles files;
    tvn::gui::GutDocument document;
    WidgetNode node{nullptr, nullptr};

    AnimatedNode()
    {
        files.access.files["timeline.gut"] =
            xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end"),
                                              xmlLabel(30, "Play", "out"), xmlLabel(60, "Stop", "out_end")})});
        EXPECT_EQ(document.load("timeline.gut", false), tvn::gui::GutDocument::kSuccess);
        auto timeLine = std::make_unique<tvn::gui::NodeTimeLine>();
        timeLine->load(&node, document.getFirstEntry(), timeLine.get(), false);
        timeLine->prepare();
        node.setTimeLine(std::move(timeLine));
    }
};

TEST(WidgetNode, HideWithLabelHidesWhenItsRangeEnds)
{
    AnimatedNode animated;
    WidgetNode& node = animated.node;
    node.getTimeLine()->addListener(&node);
    node.hideWithLabel(qid("out"), false);
    EXPECT_TRUE(node.isVisible()) << "visible while the range plays";
    EXPECT_FALSE(node.isEnabled()) << "no input on the way out";
    EXPECT_EQ(node.getTimeLine()->getCurrentLabel(), qid("out"));
    // Bounded to four steps, so a hide that never comes fails the expectation below instead of
    // looping forever.
    for (int frame = 0; frame < 4 && node.isVisible(); ++frame) {
        node.advanceTimeLineRecursive(0.5f, false);
        node.updateRecursive(0.5f, false);
    }
    EXPECT_FALSE(node.isVisible());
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
    // No label of the timeline matches, so the node is hidden without a single advance.
    animated.node.hideWithLabelOnly(qid("missing"));
    EXPECT_FALSE(animated.node.isVisible());
    animated.node.showReserved(qid("in"));
    EXPECT_TRUE(animated.node.isVisible());
    EXPECT_TRUE(animated.node.getTimeLine()->isPlaying());
}

} // namespace
} // namespace dravel::test
