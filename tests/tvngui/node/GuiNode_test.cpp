/*
 * Checks GuiNode's template walks by kind, the kind numbers, showing and hiding, and the order of
 * image asset labels. The walk and visibility tests each build their own Tree, whose node b writes
 * the passes it receives into a log in the same struct. The other two tests need no tree and work
 * on separate nodes or plain labels.
 */
#include "tvn/gui/GuiNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../widget/WidgetTestSupport.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/CustomComponentNode.h"
#include "tvn/gui/ImageAssetMap.h"
#include "tvn/gui/ScrollviewComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::widget {
namespace {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;
using tvn::gui::GuiNodeKind;

// root ─┬─ a (collision, tag "t") ── a1 (collision)
//       └─ b (tag "t")
struct Tree {
    // Declared first because b is constructed with it, and so that it outlives the nodes, which go
    // when root is destroyed.
    std::vector<std::string> log;
    GuiNode root;
    CollisionNode* a = new CollisionNode();
    CollisionNode* a1 = new CollisionNode();
    PassRecordingNode* b = new PassRecordingNode("b", log);

    Tree()
    {
        a->setTag(id("t"));
        b->setTag(id("t"));
        a->appendChild(a1);
        root.appendChild(a);
        root.appendChild(b);
    }
};

TEST(GuiNode, KindWalksAreDepthFirstAndFilterByTag)
{
    Tree tree;
    std::vector<CollisionNode*> collisions;
    // The empty braces are an empty tag, which lets the untagged a1 through; b is left out by its
    // kind.
    tree.root.collect<GuiNodeKind::Collision>(collisions, {});
    EXPECT_EQ(collisions, (std::vector<CollisionNode*>{tree.a, tree.a1}));

    std::vector<GuiNode*> tagged;
    tree.root.collect<GuiNodeKind::Node>(tagged, id("t"));
    EXPECT_EQ(tagged, (std::vector<GuiNode*>{tree.a, tree.b}));

    CollisionNode* first = nullptr;
    // The kind in the template argument fixes the type of the output pointer.
    EXPECT_TRUE(tree.root.findFirst<GuiNodeKind::Collision>(first, id("t")));
    EXPECT_EQ(first, tree.a);
    tvn::gui::WidgetNode* widget = nullptr;
    EXPECT_FALSE(tree.root.findFirst<GuiNodeKind::Widget>(widget, {}));
    EXPECT_EQ(tree.root.as<GuiNodeKind::Collision>(), nullptr);
    EXPECT_EQ(tree.root.findChildByKey(id("none")), nullptr);
    tree.b->setName(id("b"));
    // The key is compared with the node's name, not its tag.
    EXPECT_EQ(tree.root.findChildByKey(id("b")), tree.b);
}

// The kind numbers are shared by the whole framework (scripts address nodes
// by them), so each class answers its fixed one.
TEST(GuiNode, KindNumbersAreFixedPerClass)
{
    GuiNode node;
    CollisionNode collision;
    tvn::gui::WidgetNode widget(nullptr, nullptr);
    tvn::gui::ButtonComponentNode button(nullptr, nullptr);
    tvn::gui::ComponentNode component;
    tvn::gui::CustomComponentNode custom(nullptr, nullptr);
    tvn::gui::ScrollviewComponentNode scrollview;
    // Component and custom component share 12, so a kind number does not identify a class.
    const std::pair<const GuiNode*, std::int32_t> cases[] = {
        {&node, 2}, {&collision, 3}, {&widget, 10}, {&button, 11}, {&component, 12}, {&custom, 12}, {&scrollview, 23},
    };
    for (const auto& [n, kind] : cases) {
        EXPECT_EQ(n->getKind(), kind);
    }
}

TEST(GuiNode, ShowAndHideChangeVisibilityOnce)
{
    Tree tree;
    tree.b->hide(false);
    EXPECT_FALSE(tree.b->isVisible());
    tree.b->show(true);
    EXPECT_TRUE(tree.b->isVisible());
    // Hiding logged nothing, so the single entry comes from the show call.
    EXPECT_EQ(tree.log, std::vector<std::string>{"b:update"}) << "shown with update-once: updated once";
    tree.b->show(true);
    EXPECT_EQ(tree.log.size(), 1u) << "already visible";
    // Being open and being visible are separate states: closing leaves the node visible.
    tree.b->close();
    EXPECT_FALSE(tree.b->isOpen());
    EXPECT_TRUE(tree.b->isVisible());
}

TEST(GuiNode, ImageAssetLabelsOrderByUnsignedHalves)
{
    tvn::gui::ImageAssetLabelLess less;
    // Byte 7 is the top byte of the first half, byte 8 the low byte of the
    // second.
    const orlet::OlQID low("aaaaaaa\x7f");
    const orlet::OlQID high("aaaaaaa\x80");
    const orlet::OlQID secondHalf("aaaaaaa\x7f\x01");
    // As signed bytes 0x80 would be -128 and sort before 0x7f, which is 127.
    EXPECT_TRUE(less(low, high)) << "bytes compare unsigned";
    EXPECT_TRUE(less(secondHalf, high)) << "the first half decides first";
    // The first halves are equal, so the second halves decide: 0 against 1.
    EXPECT_TRUE(less(low, secondHalf));
    // A label must not be less than itself, as ordered containers require of their comparison.
    EXPECT_FALSE(less(low, low));
}

} // namespace
} // namespace dravel::test::widget
