// The node base's tree: paths, the tag searches and their faces, the casts
// by type, child-list operations, duplication and copies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../NodeHandle.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../widget/WidgetTestSupport.h"
#include "CapturingSink.h"
#include "GuiNodeTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "../../../tvngui/src/component/DialogComponentNode.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../tvngui/src/component/InputTextComponentNode.h"
#include "../../../tvngui/src/menu/GuiMenuSection.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "../../../tvngui/src/node/TextNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::node {
namespace {

using tvn::gui::CollisionNode;
using tvn::gui::ComponentNode;
using tvn::gui::GuiNode;
using tvn::gui::IGuiCollisionNode;
using tvn::gui::IGuiNode;
using tvn::gui::IGuiWidgetNode;
using tvn::gui::WidgetNode;

// The constructor's parent argument does not link a node into the child list; appendChild does
// that, so callers pass the parent twice. From then on the parent deletes the child, which is why
// the tests keep only the raw pointer.
GuiNode* addChild(GuiNode& parent, GuiNode* child, const char* name)
{
    child->setName(qid(name));
    parent.appendChild(child, false);
    return child;
}

// Checks how a path is put together from menu, layer and nodes, then uses the same nodes for
// searches that differ only in the type of the output pointer.
TEST(GuiNodeTree, PathsAndTagSearch)
{
    widget::TestWidget layer = widget::makeWidget("L");
    MenuRef menu = makeMenu("M");
    tvn::gui::GuiMenuSection section(*menu);
    // The layer reaches the menu through its section, which is where the "M@frame" part of the
    // path comes from.
    layer->setSection(&section);
    WidgetNode root(layer.get(), nullptr);
    root.setName(qid("W"));
    GuiNode* a = addChild(root, new GuiNode(layer.get(), &root), "a");
    GuiNode* b = addChild(*a, new GuiNode(layer.get(), a), "b");
    // The menu, the layer and the widget node each carry a suffix; plain nodes add their bare
    // name.
    EXPECT_EQ(b->getPath(), "M@frame/L@layer/W@widget/a/b");
    // With no section the menu part becomes empty but its slash stays, so the path starts with
    // "/". Clearing it also matters at the end of the test: section is destroyed before layer,
    // which must not be left pointing at it.
    layer->setSection(nullptr);
    EXPECT_EQ(b->getPath(), "/L@layer/W@widget/a/b") << "without a menu";
    // Without an owner the layer part goes missing together with its slash, leaving only the
    // widget node's own part after the leading one.
    WidgetNode ownerless;
    ownerless.setName(qid("W"));
    EXPECT_EQ(ownerless.getPath(), "/W@widget");
    GuiNode plainRoot(layer.get(), nullptr);
    GuiNode* x = addChild(plainRoot, new GuiNode(layer.get(), &plainRoot), "x");
    EXPECT_EQ(plainRoot.getPath(), "") << "a root that is no widget node adds nothing";
    EXPECT_EQ(x->getPath(), "/x");

    a->setTag(qid("t"));
    b->setTag(qid("t"));
    IGuiNode* found = nullptr;
    ASSERT_TRUE(a->findByTag(found, orlet::OlQID()));
    EXPECT_EQ(nodeOf(found), a) << "the empty tag matches the node itself first";
    // The root has no tag and is passed over. Both a and b carry "t", and a wins because a parent
    // is visited before its children.
    ASSERT_TRUE(root.findByTag(found, qid("t")));
    EXPECT_EQ(nodeOf(found), a);
    // Starts out pointing at b, so that a search which reset its output on a miss would be
    // noticed.
    IGuiNode* untouched = b;
    EXPECT_FALSE(root.findByTag(untouched, qid("none")));
    EXPECT_EQ(nodeOf(untouched), b) << "a miss leaves the output alone";

    IGuiWidgetNode* widgetFace = nullptr;
    // The output's type selects the face. With an empty tag the first node that has this face is
    // taken, here the root itself.
    ASSERT_TRUE(root.findByTag(widgetFace, orlet::OlQID()));
    EXPECT_EQ(nodeOf(widgetFace), &root);
    IGuiCollisionNode* collision = nullptr;
    EXPECT_FALSE(root.findByTag(collision, orlet::OlQID())) << "no node has that face";
    EXPECT_EQ(collision, nullptr);
}

// First the refusals, which must leave the child list as it was, then a deep copy with the order
// of its hooks, and last the two ways of deleting copies.
TEST(GuiNodeTree, DuplicateRefusesWidget)
{
    widget::TestWidget layer = widget::makeWidget("L");
    Log log;
    LoggingNode host("host", log, layer.get());
    auto* root = new WidgetNode(layer.get(), &host);
    host.appendChild(root, false);
    {
        // The sink lives only in this block, so the messages looked for below come from these two
        // calls and not from the null cases that follow.
        CapturingSink sink;
        EXPECT_EQ(host.duplicateAsChild(root, qid("copy")), nullptr);
        IGuiNode* face = root;
        EXPECT_FALSE(host.deleteDuplicate(face));
        EXPECT_EQ(nodeOf(face), root);
        EXPECT_TRUE(sink.contains("[tvngui] duplicateAsChild ウィジェットは複製できません"));
        EXPECT_TRUE(sink.contains("[tvngui] duplicateAsChild ウィジェットは削除できません"));
        EXPECT_EQ(host.getLastChild(), root);
        EXPECT_EQ(root->getNextSibling(), nullptr);
    }
    // Null is refused by both calls: no copy comes back and nothing is deleted.
    EXPECT_EQ(host.duplicateAsChild(nullptr, qid("copy")), nullptr);
    IGuiNode* none = nullptr;
    EXPECT_FALSE(host.deleteDuplicate(none));

    // A subtree is copied whole: the top takes the tag, the rest keep theirs.
    auto* item = new LoggingNode("item", log, layer.get(), &host);
    item->setTag(qid("row"));
    host.appendChild(item, false);
    auto* label = new LoggingNode("label", log, layer.get(), item);
    label->setTag(qid("text"));
    item->appendChild(label, false);
    // Drops whatever building the subtree logged, so the list compared below holds the events of
    // the duplication alone.
    log.clear();
    IGuiNode* copyFace = host.duplicateAsChild(item, qid("copy"));
    ASSERT_NE(copyFace, nullptr);
    GuiNode* copy = copyFace->getNode();
    EXPECT_EQ(copy->getParent(), &host);
    EXPECT_EQ(host.getLastChild(), copy);
    EXPECT_EQ(copy->getTag(), qid("copy"));
    EXPECT_EQ(item->getTag(), qid("row"));
    GuiNode* copiedLabel = copy->getFirstChild();
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->getParent(), copy);
    EXPECT_EQ(copiedLabel->getTag(), qid("text"));
    // The copies keep their sources' names, so "item" and "label" here stand for the copies.
    // label's copy is attached twice, once before item's copy and once after it. The duplicated
    // events come last, parent first, so onDuplicated runs on a subtree that is already attached.
    EXPECT_EQ(log, (Log{"label:attached", "item:attached", "label:attached", "item:duplicated", "label:duplicated"}));

    log.clear();
    // deleteDuplicate clears the pointer it is given, so a second one is passed in. Once the call
    // succeeds, copyFace, copy and copiedLabel refer to destroyed nodes and must not be used
    // again.
    IGuiNode* doomed = copyFace;
    EXPECT_TRUE(host.deleteDuplicate(doomed));
    EXPECT_EQ(doomed, nullptr) << "the caller's reference is cleared";
    // The whole subtree is detached before any of it is destroyed, so an onDetached hook can still
    // rely on its parent and children being alive.
    EXPECT_EQ(log, (Log{"item:detached", "label:detached", "item:destroyed", "label:destroyed"}));
    IGuiNode* grandchild = label;
    EXPECT_FALSE(host.deleteDuplicate(grandchild)) << "only direct children";
    EXPECT_EQ(nodeOf(grandchild), label);

    // Two copies under one tag, the first made from a direct child and the second from a
    // grandchild. After the delete by tag, item is the last child again, so neither copy is left
    // behind it.
    host.duplicateAsChild(item, qid("copy"));
    host.duplicateAsChild(label, qid("copy"));
    host.deleteDuplicatesByTag(qid("copy"));
    EXPECT_EQ(host.getLastChild(), item);
    EXPECT_EQ(item->getNextSibling(), nullptr);
}

// How many of the typed-face casts and class casts answer for the node;
// each answer must lead back to the node.
std::pair<int, int> castAnswers(GuiNode& node)
{
    int faces = 0;
    // These faces convert to GuiInterface, so getNode can be used to check that each non-null
    // answer belongs to this node.
    const auto face = [&faces, &node](tvn::gui::GuiInterface* answer) {
        if (answer != nullptr) {
            ++faces;
            EXPECT_EQ(answer->getNode(), &node);
        }
    };
    face(node.asTextFace());
    face(node.asCollisionFace());
    face(node.asButtonFace());
    face(node.asInputTextFace());
    face(node.asScrollviewFace());
    face(node.asWidgetFace());
    face(node.asComponentFace());
    face(node.asDialogFace());
    // Faces no built type has yet.
    for (const void* answer : {static_cast<const void*>(node.asImageFace()),
                               static_cast<const void*>(node.asNineGridFace()),
                               static_cast<const void*>(node.asNumericalFace()),
                               static_cast<const void*>(node.asGaugeFace()),
                               static_cast<const void*>(node.asHPGaugeFace()),
                               static_cast<const void*>(node.asListFace()),
                               static_cast<const void*>(node.asAttachmentListFace()),
                               static_cast<const void*>(node.asListItemFace()),
                               static_cast<const void*>(node.asSliderFace()),
                               static_cast<const void*>(node.asButtonSetFace()),
                               static_cast<const void*>(node.asTabFace()),
                               static_cast<const void*>(node.asLogFace()),
                               static_cast<const void*>(node.asScrollbarFace()),
                               static_cast<const void*>(node.asAutoScrollListFace()),
                               static_cast<const void*>(node.asScrollTextFace()),
                               static_cast<const void*>(node.asMagneticSliderFace()),
                               static_cast<const void*>(node.asPadImageFace()),
                               static_cast<const void*>(node.asMovieFace()),
                               static_cast<const void*>(node.asKeySignalFace()),
                               static_cast<const void*>(node.asButtonGaugeFace())}) {
        // These answers are only counted: as const void* they offer no getNode to follow back to
        // the node.
        faces += answer != nullptr ? 1 : 0;
    }
    int classes = 0;
    // The class casts return node pointers, so each one can be compared with the node's address
    // directly.
    for (const GuiNode* answer : std::initializer_list<const GuiNode*>{
             node.asTextNode(), node.asWidgetNode(), node.asCollisionNode(), node.asButtonComponent(),
             node.asComponentNode(), node.asScrollviewComponent(), node.asInputTextComponent(),
             node.asCustomComponent(), node.asDialogComponent()}) {
        if (answer != nullptr) {
            ++classes;
            EXPECT_EQ(answer, &node);
        }
    }
    // Faces come first and classes second; the table test builds its expected pair in the same
    // order.
    return {faces, classes};
}

// One row per node type: build it, then compare its kind number, the number of casts that answer
// and the component flag with the table.
TEST(GuiNodeTree, CastsAnswerByTypeAndKindNumbersAreFixed)
{
    struct Case {
        const char* type;
        std::unique_ptr<GuiNode> node;
        std::int32_t kind;
        int faces;
        int classes; // a component answers its own class and ComponentNode
    };
    // A plain array is initialised in place. A std::vector filled from a braced list would have to
    // copy the rows, which their unique_ptr members do not allow.
    Case cases[] = {
        {"GuiNode", std::make_unique<GuiNode>(), 2, 0, 0},
        {"CollisionNode", std::make_unique<CollisionNode>(), 3, 1, 1},
        {"TextNode", std::make_unique<tvn::gui::TextNode>(), 7, 1, 1},
        {"WidgetNode", std::make_unique<WidgetNode>(), 10, 1, 1},
        {"ButtonComponentNode", std::make_unique<tvn::gui::ButtonComponentNode>(nullptr, nullptr), 11, 1, 2},
        {"ComponentNode", std::make_unique<ComponentNode>(), 12, 0, 1},
        {"CustomComponentNode", std::make_unique<tvn::gui::CustomComponentNode>(nullptr, nullptr), 12, 1, 2},
        {"ScrollviewComponentNode", std::make_unique<tvn::gui::ScrollviewComponentNode>(), 23, 1, 2},
        {"InputTextComponentNode", std::make_unique<tvn::gui::InputTextComponentNode>(nullptr, nullptr), 27, 1, 2},
        {"DialogComponentNode", std::make_unique<tvn::gui::DialogComponentNode>(nullptr, nullptr), 34, 1, 2},
        {"a kind-4 type", std::make_unique<KindNode>(4, "image"), 4, 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.node->getKind(), c.kind);
        EXPECT_EQ(castAnswers(*c.node), std::make_pair(c.faces, c.classes));
        // Derived components answer two classes, but a plain ComponentNode answers one and is
        // recognised by kind 12. For example CollisionNode, with one class and kind 3, must say
        // false, while ComponentNode, with one class and kind 12, must say true.
        EXPECT_EQ(c.node->isComponent(), c.classes == 2 || c.kind == 12);
        EXPECT_EQ(c.node->getNode(), c.node.get());
        EXPECT_EQ(c.node->getNodeInterface()->getNode(), c.node.get());
    }
    // The two constants share one value, so the number alone cannot tell these kinds apart, and a
    // switch cannot have a case for both.
    EXPECT_EQ(tvn::gui::kKindNumberList, tvn::gui::kKindNumberLog);
}

// root (tag t) ─┬─ c1 (collision, t) ── c1a (collision)
//               └─ w (widget, t) ── c2 (collision, t)
struct TaggedTree {
    // Members are initialised in the order they are declared and each initialiser uses an earlier
    // one, so a parent has to stay above its children. The root is held by value and takes the
    // nodes below it along when it is destroyed.
    GuiNode root;
    GuiNode* c1 = addChild(root, new CollisionNode(nullptr, &root), "c1");
    GuiNode* c1a = addChild(*c1, new CollisionNode(nullptr, c1), "c1a");
    GuiNode* w = addChild(root, new WidgetNode(nullptr, &root), "w");
    GuiNode* c2 = addChild(*w, new CollisionNode(nullptr, w), "c2");

    TaggedTree()
    {
        // c1a is left out on purpose: it is the one node that an empty tag finds and "t" does not.
        for (GuiNode* node : {&root, c1, w, c2}) {
            node->setTag(qid("t"));
        }
    }
};

TEST(GuiNodeTree, TagFamiliesWalkPreOrder)
{
    TaggedTree tree;
    std::vector<IGuiNode*> nodes;
    tree.root.collectByTag(nodes, qid("t"));
    // c1a fails the tag test and is skipped. Everything under c1 comes before w, and the starting
    // node is part of the walk.
    EXPECT_EQ(nodesOf(nodes), (std::vector<GuiNode*>{&tree.root, tree.c1, tree.w, tree.c2}));

    std::vector<IGuiCollisionNode*> hits;
    tree.root.collectByTag(hits, orlet::OlQID());
    EXPECT_EQ(nodesOf(hits), (std::vector<GuiNode*>{tree.c1, tree.c1a, tree.c2}))
        << "empty tag: every node of the face";
    // The vector still holds the three nodes from the empty tag. The search for "t" adds c1 and
    // c2, since root and w carry the tag but have no collision face, which makes five.
    tree.root.collectByTag(hits, qid("t"));
    EXPECT_EQ(hits.size(), 5u) << "collect appends";

    std::vector<GuiNode*> visited;
    // The function type is written out because its parameter type decides which face is visited.
    tree.root.forEachByTag(qid("t"), std::function<void(IGuiCollisionNode*)>(
                                         [&visited](IGuiCollisionNode* hit) { visited.push_back(hit->getNode()); }));
    EXPECT_EQ(visited, (std::vector<GuiNode*>{tree.c1, tree.c2}));

    IGuiCollisionNode* first = nullptr;
    // Starting at w leaves out c1 and c1a, which come earlier in the whole tree. w itself has no
    // collision face, so its child c2 is the first hit.
    ASSERT_TRUE(tree.w->findByTag(first, orlet::OlQID()));
    EXPECT_EQ(nodeOf(first), tree.c2) << "a search covers the subtree only";

    std::vector<IGuiNode*> children;
    tree.root.getChildrenByTag(qid("t"), children);
    // Neither root nor c2 appears although both carry "t": only direct children are looked at.
    EXPECT_EQ(nodesOf(children), (std::vector<GuiNode*>{tree.c1, tree.w}));
    // c1 and w now have different tags, so a result of two can only come from the empty tag
    // matching both.
    tree.c1->setTag(qid("u"));
    children.clear();
    tree.root.getChildrenByTag(orlet::OlQID(), children);
    EXPECT_EQ(children.size(), 2u) << "an empty tag takes every direct child";
}

// Calling an empty std::function throws std::bad_function_call. The tree has matching nodes for
// both overloads, so the absence of an exception shows that the function is checked before it is
// used.
TEST(GuiNodeTree, ForEachWithAnEmptyFunctionLogsAndCallsNothing)
{
    TaggedTree tree;
    CapturingSink sink;
    EXPECT_NO_THROW(tree.root.forEachByTag(orlet::OlQID(), std::function<void(IGuiNode*)>()));
    EXPECT_NO_THROW(tree.root.forEachByTag(orlet::OlQID(), std::function<void(IGuiCollisionNode*)>()));
    EXPECT_TRUE(sink.contains("[tvngui] forEachByTag: empty function"));
}

TEST(GuiNodeTree, AppendAndPrependRefuseDuplicates)
{
    Log log;
    // Held by pointer so that the host can be destroyed in the middle of the test, while the log
    // is still there to be read.
    auto host = std::make_unique<LoggingNode>("host", log);
    auto* a = new LoggingNode("a", log, nullptr, host.get());
    auto* b = new LoggingNode("b", log, nullptr, host.get());
    EXPECT_FALSE(host->appendChild(nullptr, true));
    EXPECT_TRUE(host->appendChild(a, true));
    EXPECT_FALSE(host->appendChild(a, true)) << "already a child";
    EXPECT_TRUE(host->prependChild(b, true));
    EXPECT_FALSE(host->prependChild(b, true));
    // The refused calls add no events: one attach for each node that really went in.
    EXPECT_EQ(log, (Log{"a:attached", "b:attached"}));
    EXPECT_EQ(host->getFirstChild(), b);
    EXPECT_EQ(host->getLastChild(), a);
    EXPECT_EQ(a->getPrevSibling(), b);

    log.clear();
    // A second removal reports false and does not call onDetached again.
    EXPECT_TRUE(host->removeChild(b));
    EXPECT_FALSE(host->removeChild(b));
    EXPECT_EQ(log, Log{"b:detached"}) << "detached, not destroyed";
    EXPECT_EQ(b->getParent(), host.get()) << "the parent is the constructor's";
    EXPECT_EQ(host->getFirstChild(), a);
    EXPECT_EQ(a->getPrevSibling(), nullptr);
    // b still names host as its parent but is not in its list. Moving it must not change the list.
    b->bringToFront();
    b->sendToBack();
    EXPECT_EQ(host->getFirstChild(), a) << "a node out of its parent's list is not linked back";
    EXPECT_EQ(host->getLastChild(), a);

    auto* c = new LoggingNode("c", log, nullptr, host.get());
    // Linking b again also means that host deletes it at the end. The list is now a, b, c.
    host->appendChild(b, false);
    host->appendChild(c, false);
    // The front is the end of the list and the back is its start. From a, b, c this gives b, c, a,
    // and sending c to the back gives c, b, a.
    a->bringToFront();
    EXPECT_EQ(host->getLastChild(), a);
    EXPECT_EQ(host->getFirstChild(), b);
    c->sendToBack();
    EXPECT_EQ(host->getFirstChild(), c);
    EXPECT_EQ(c->getNextSibling(), b);
    EXPECT_EQ(b->getNextSibling(), a);
    // Both nodes are already where they are being sent, so the order has to survive unchanged.
    a->bringToFront();
    c->sendToBack();
    EXPECT_EQ(host->getFirstChild(), c);
    EXPECT_EQ(host->getLastChild(), a);

    log.clear();
    // Deletes a, b and c along with the host, so their pointers are dead from here on. The host
    // logs first because its own destructor body runs before the base class part.
    host.reset();
    EXPECT_EQ(log, (Log{"host:destroyed", "c:destroyed", "b:destroyed", "a:destroyed"})) << "children in list order";
}

TEST(GuiNodeTree, ClearChildrenDetachesWithoutDestroying)
{
    Log log;
    LoggingNode host("host", log);
    // These nodes have two owners while they are linked: the unique_ptrs and the host.
    // clearChildren has to unlink them before the test ends, or they would be deleted twice.
    std::unique_ptr<LoggingNode> a(new LoggingNode("a", log, nullptr, &host));
    std::unique_ptr<LoggingNode> b(new LoggingNode("b", log, nullptr, &host));
    host.appendChild(a.get(), false);
    host.appendChild(b.get(), false);
    log.clear();
    host.clearChildren();
    EXPECT_EQ(log, (Log{"a:detached", "b:detached"}));
    EXPECT_EQ(host.getFirstChild(), nullptr);
    EXPECT_EQ(host.getLastChild(), nullptr);
    // a was followed by b, so the links between siblings are cut too, not just the host's ends of
    // the list.
    EXPECT_EQ(a->getNextSibling(), nullptr);
}

TEST(GuiNodeTree, CopyFromTakesTheLayoutFieldsOnly)
{
    widget::TestWidget layer = widget::makeWidget("L");
    // A ComponentNode is used because it has a colour block, which a plain GuiNode lacks. The
    // values below differ from field to field, so a mix-up such as size for layout size would
    // show.
    ComponentNode source(layer.get(), nullptr);
    source.setName(qid("src"));
    source.setTag(qid("tag"));
    source.setPosition(1, 2);
    source.setSize(30, 40);
    source.setLayoutSize(31, 41);
    source.setScale(2, 3);
    source.setRotation(45, 10);
    source.setCenter(5, 6);
    source.setAlpha(0.5f);
    source.setAddColor(0.1f, 0.2f, 0.3f);
    source.setMulColor(0.4f, 0.5f, 0.6f);
    source.setAnchor(GuiNode::kAnchorBottom, false);
    source.setBlendMode(1);
    source.setChildMask(true);
    source.setColorDefine(3);
    source.setRelayoutChildren(true);
    source.hide(true);
    source.setShownByParent(false);
    // The offset and the flags are given non-zero values only to prove that the copy does not take
    // them over.
    source.setPositionOffset(7, 8);
    source.setFlag(false, 0x41);
    addChild(source, new CollisionNode(layer.get(), &source), "hit");

    // clone returns a new node, here without a parent, so the test has to own it. The child is
    // cloned as well and points at the copy as its parent.
    std::unique_ptr<GuiNode> copy(source.clone(nullptr));
    ASSERT_NE(copy->asComponentNode(), nullptr) << "a copy is of the source's type";
    EXPECT_EQ(copy->getOwner(), layer.get());
    EXPECT_EQ(copy->getName(), qid("src"));
    EXPECT_EQ(copy->getTag(), qid("tag"));
    EXPECT_EQ(copy->getPosition(), (GuiNode::Pair{1, 2}));
    EXPECT_EQ(copy->getSize(), (GuiNode::Pair{30, 40}));
    EXPECT_EQ(copy->getLayoutSize(), (GuiNode::Pair{31, 41}));
    EXPECT_EQ(copy->getScale(), (GuiNode::Pair{2, 3}));
    EXPECT_EQ(copy->getRotation(), (GuiNode::Pair{45, 10}));
    EXPECT_EQ(copy->getCenter(), (GuiNode::Pair{5, 6}));
    EXPECT_EQ(copy->getAlpha(), 0.5f);
    EXPECT_EQ(copy->getAddColor(), (GuiNode::Rgb{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(copy->getMulColor(), (GuiNode::Rgb{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(copy->getAnchor(), GuiNode::kAnchorBottom);
    EXPECT_EQ(copy->getBlendMode(), 1);
    EXPECT_TRUE(copy->hasChildMask());
    EXPECT_EQ(copy->getColorDefine(), 3);
    EXPECT_TRUE(copy->isRelayoutChildren());
    EXPECT_FALSE(copy->isVisibleIgnoringParent());
    EXPECT_FALSE(copy->isShownByParent());
    EXPECT_TRUE(copy->isTransformDirty());
    EXPECT_TRUE(copy->isColorDirty());
    EXPECT_EQ(copy->getPositionOffset(), (GuiNode::Pair{0, 0})) << "not copied";
    EXPECT_EQ(copy->getFlags(), 0) << "not copied";
    ASSERT_NE(copy->getFirstChild(), nullptr);
    EXPECT_NE(copy->getFirstChild()->asCollisionNode(), nullptr);
    EXPECT_EQ(copy->getFirstChild()->getParent(), copy.get());

    // Colours go only where both nodes have a colour block.
    GuiNode plain;
    // plain has nowhere to keep colours, so the source's are dropped and the getter answers zeros.
    plain.copyFrom(source);
    EXPECT_EQ(plain.getAddColor(), (GuiNode::Rgb{0, 0, 0}));
    ComponentNode blank;
    blank.setAddColor(1, 1, 1);
    // The other direction: plain reads as zeros but has no block to copy from, so blank keeps its
    // ones.
    blank.copyFrom(plain);
    EXPECT_EQ(blank.getAddColor(), (GuiNode::Rgb{1, 1, 1}));
}

} // namespace
} // namespace dravel::test::node
