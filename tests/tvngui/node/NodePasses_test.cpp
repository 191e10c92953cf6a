// The per-frame passes of the node base: which nodes they visit, how the
// marks travel, the relayout rules, the world matrix, the screen quad with
// the offscreen mark and the clip step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/src/node/NodeScreenMetrics.h"
#include "NodePassesTestSupport.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"

namespace {

using dravel::test::node::makeScreenWidget;
using dravel::test::node::NodeLayout;
using dravel::test::node::ProbeNode;
using tvn::gui::GuiNode;

constexpr std::uint8_t kProbeTop = GuiNode::kAnchorTop;
constexpr std::uint8_t kProbeBottom = GuiNode::kAnchorBottom;
constexpr std::uint8_t kProbeLeft = GuiNode::kAnchorLeft;

// Returns the node it was given, so a probe can be added, placed and kept in one expression.
ProbeNode* placedProbe(ProbeNode* node, float x, float y, float w, float h)
{
    node->setPosition(x, y);
    node->setSize(w, h);
    return node;
}

// With the parent growing from 100 to 140, a node tied to top and bottom takes the 40 as height
// (60 to 100), one tied to the bottom takes it as position (y 10 to 50), and one tied to the top
// keeps both.
TEST(NodePasses, AnchorFollowsParentHeight)
{
    auto w = makeScreenWidget();
    ProbeNode root(w.get(), nullptr);
    placedProbe(&root, 0, 0, 200, 100);
    ProbeNode* both = placedProbe(root.addProbe(), 0, 10, 50, 60);
    ProbeNode* bottom = placedProbe(root.addProbe(), 60, 10, 50, 60);
    ProbeNode* top = placedProbe(root.addProbe(), 120, 10, 50, 60);
    both->setAnchor(kProbeTop | kProbeBottom, false);
    bottom->setAnchor(kProbeBottom | kProbeLeft, false);
    top->setAnchor(kProbeTop | kProbeLeft, false);
    root.relayoutRecursive();
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(both->getSize(), (GuiNode::Pair{50, 60})) << "laid out against the height it recorded";

    // The references are taken, then the parent grows by 40 before the
    // update lays the subtree out.
    root.relayoutRecursive();
    EXPECT_EQ(both->getReferenceHeight(), 100);
    // The size changes only after the relayout call, so the update finds a reference of 100
    // against a height of 140. A reference already at 140 would give a difference of 0 and nothing
    // would move.
    root.setSize(200, 140);
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(both->getPosition(), (GuiNode::Pair{0, 10}));
    EXPECT_EQ(both->getSize(), (GuiNode::Pair{50, 100}));
    EXPECT_EQ(bottom->getPosition(), (GuiNode::Pair{60, 50}));
    EXPECT_EQ(bottom->getSize(), (GuiNode::Pair{50, 60}));
    EXPECT_EQ(top->getPosition(), (GuiNode::Pair{120, 10}));
    EXPECT_EQ(top->getSize(), (GuiNode::Pair{50, 60}));
    // The layout step stores the height it worked against. That makes it repeatable: the next pass
    // compares 140 with 140 and adds nothing.
    EXPECT_EQ(both->getReferenceHeight(), 140);

    // Laid out again without a change: nothing moves.
    root.relayoutRecursive();
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(bottom->getPosition(), (GuiNode::Pair{60, 50}));
    EXPECT_EQ(both->getSize(), (GuiNode::Pair{50, 100}));

    // A fitting node takes its parent's size and scales its centre.
    NodeLayout layout("fit.gut");
    ASSERT_TRUE(layout.isLoaded());
    ProbeNode* fit = root.addProbe();
    ASSERT_NE(fit->loadLayout(*layout.node("fit")), nullptr);
    root.setSize(200, 100);
    root.relayoutRecursive();
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(fit->getPosition(), (GuiNode::Pair{0, 0}));
    EXPECT_EQ(fit->getSize(), (GuiNode::Pair{200, 100}));
    // The centre ends at half of the new size on each axis: 100 of 200 and 50 of 100.
    EXPECT_EQ(fit->getCenterShort(), (GuiNode::ShortPair{100, 50}));
}

// The right-hand limit is inclusive: a node whose left edge is at 320 on a 320 wide screen still
// draws, and one at 321 does not.
TEST(NodePasses, ClipAndOffscreen)
{
    auto w = makeScreenWidget(); // 320 × 240
    ProbeNode atEdge(w.get(), nullptr);
    placedProbe(&atEdge, 320, 0, 10, 10);
    ProbeNode beyond(w.get(), nullptr);
    placedProbe(&beyond, 321, 0, 10, 10);
    // Its world x is 321 − 100 = 221, back on the screen, which shows that the offscreen mark
    // belongs to one node and is not inherited, unlike the culled mark below.
    ProbeNode* backOnScreen = placedProbe(beyond.addProbe(), -100, 0, 10, 10);
    for (ProbeNode* node : {&atEdge, &beyond}) {
        node->updateRecursive(0.0f, false);
        node->drawRecursive();
    }
    EXPECT_FALSE(atEdge.isOffscreen());
    EXPECT_EQ(atEdge.draws, 1);
    EXPECT_TRUE(beyond.isOffscreen());
    EXPECT_EQ(beyond.draws, 0);
    EXPECT_FALSE(backOnScreen->isOffscreen());
    EXPECT_EQ(backOnScreen->draws, 1) << "an offscreen node's children are still drawn";

    // A clipping parent: a child outside it is culled (not drawn), unless it
    // has no size or its parent ignores its own parent's clip.
    ProbeNode mask(w.get(), nullptr);
    placedProbe(&mask, 10, 0, 100, 100);
    mask.setChildMask(true);
    ProbeNode* inside = placedProbe(mask.addProbe(), 10, 10, 20, 20);
    // In world terms this child spans x 160 to 180, past the mask's right edge at 110. The
    // sizeless one stands at the same place and differs only in its size.
    ProbeNode* outside = placedProbe(mask.addProbe(), 150, 10, 20, 20);
    ProbeNode* sizeless = placedProbe(mask.addProbe(), 150, 10, 0, 0);
    // World x is 160 − 140 = 20, which lies inside the mask, so only the culled parent can be the
    // reason this node is culled.
    ProbeNode* underOutside = placedProbe(outside->addProbe(), -140, 0, 5, 5);
    ProbeNode* free = placedProbe(mask.addProbe(), 150, 150, 20, 20);
    free->setIgnoreParentClip(true);
    // It lands at (210, 200), well outside the mask. It survives because its parent passes no clip
    // on, not because of where it stands.
    ProbeNode* underFree = placedProbe(free->addProbe(), 50, 50, 5, 5);
    ProbeNode* leftZero = placedProbe(mask.addProbe(), 20, 20, 5, 5);
    // Only the left side of the inherited clip changes, from 10 to 0; top, right and bottom stay
    // as the mask set them.
    leftZero->setClipLeftZero(true);
    // One update from the top is enough for the clips and culled marks, as each parent's clip is
    // settled before its children take it. The draw then reads those marks.
    mask.updateRecursive(0.0f, false);
    mask.drawRecursive();
    EXPECT_EQ(mask.getClipRect(), (GuiNode::IntRect{10, 0, 110, 100}));
    EXPECT_EQ(inside->getClipRect(), (GuiNode::IntRect{10, 0, 110, 100}));
    EXPECT_EQ(leftZero->getClipRect(), (GuiNode::IntRect{0, 0, 110, 100}));
    EXPECT_FALSE(inside->isCulled());
    EXPECT_TRUE(outside->isCulled());
    EXPECT_TRUE(outside->isHidden());
    EXPECT_EQ(outside->draws, 0);
    EXPECT_TRUE(underOutside->isCulled()) << "a culled parent culls its children";
    EXPECT_FALSE(sizeless->isCulled());
    EXPECT_FALSE(free->isCulled());
    // A node without a clip reports four zeros, so this value stands for no clipping and not for
    // an empty area that hides everything.
    EXPECT_EQ(free->getClipRect(), (GuiNode::IntRect{0, 0, 0, 0}));
    EXPECT_FALSE(underFree->isCulled()) << "its parent has no clip";
    EXPECT_EQ(inside->draws, 1);

    // A rotation under a thousandth of a degree builds no rotation.
    ProbeNode turned(w.get(), nullptr);
    placedProbe(&turned, 5, 6, 10, 10);
    // 0.0004 degrees falls under the threshold, so the matrix keeps an exact 1 and 0 and can be
    // compared without a tolerance. At 0.001 degrees the rotation is built and the off-diagonal
    // term is no longer zero.
    turned.setRotation(0.0004f, 0.0f);
    turned.updateRecursive(0.0f, false);
    EXPECT_EQ(turned.getWorldMatrix().at(0, 1), 0.0f);
    EXPECT_EQ(turned.getWorldMatrix().at(0, 0), 1.0f);
    EXPECT_EQ(turned.getWorldMatrix().at(0, 3), 5.0f);
    turned.setRotation(0.001f, 0.0f);
    turned.updateRecursive(0.0f, false);
    EXPECT_NE(turned.getWorldMatrix().at(0, 1), 0.0f);
}

// A tree of probes, `depth` levels of `fanOut` children under `root`; each
// node turned, scaled and pivoted.
void growProbeTree(ProbeNode& node, int depth, int fanOut, std::vector<ProbeNode*>& all)
{
    // Every node is recorded and given its transform before the depth check, so the leaves at
    // depth 0 count too. Depth 3 with a fan-out of 3 gives 1 + 3 + 9 + 27 = 40 nodes.
    all.push_back(&node);
    node.setRotation(10.0f, 0.0f);
    node.setScale(0.9f, 1.1f);
    node.setCenter(4, 3);
    node.setSize(8, 6);
    if (depth == 0) {
        return;
    }
    for (int i = 0; i < fanOut; ++i) {
        ProbeNode* child = node.addProbe();
        child->setPosition(static_cast<float>(i * 10), 5.0f);
        growProbeTree(*child, depth - 1, fanOut, all);
    }
}

TEST(NodePasses, StaticFrameRebuildsNothing)
{
    auto w = makeScreenWidget();
    ProbeNode root(w.get(), nullptr);
    std::vector<ProbeNode*> all;
    growProbeTree(root, 3, 3, all);
    // The three passes run in frame order: time lines first, then the pre-update, then the update
    // that rebuilds matrices. A time line can therefore still mark nodes for the same frame.
    const auto frame = [&root] {
        root.advanceTimeLineRecursive(1.0f / 60.0f, false);
        root.preUpdateRecursive(1.0f / 60.0f, false);
        root.updateRecursive(1.0f / 60.0f, false);
    };
    // Reading the sum also sets each counter back to zero, so every call gives the rebuilds since
    // the previous call, and calling it twice for one frame would answer 0 the second time.
    const auto rebuilt = [&all] {
        int sum = 0;
        for (ProbeNode* node : all) {
            sum += node->worldMatrixUpdates;
            node->worldMatrixUpdates = 0;
        }
        return sum;
    };
    frame();
    // New nodes start out marked, so the first frame rebuilds all 40 matrices once each. This
    // frame also has to come before the memory snapshot, so that first-time work is not measured.
    EXPECT_EQ(rebuilt(), static_cast<int>(all.size()));

    // Equal blocks and bytes show that the still frame kept no memory; an equal peak shows that it
    // did not push the block count past its earlier high either.
    const orlet::OlMemoryStatistics::Snapshot before = orlet::OlMemoryProvider::getStatistics();
    frame();
    const orlet::OlMemoryStatistics::Snapshot after = orlet::OlMemoryProvider::getStatistics();
    EXPECT_EQ(rebuilt(), 0);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.peakBlocks, before.peakBlocks);

    // Moving the root rebuilds every matrix below it, once.
    root.setPosition(1.0f, 0.0f);
    frame();
    EXPECT_EQ(rebuilt(), static_cast<int>(all.size()));
    frame();
    EXPECT_EQ(rebuilt(), 0);
}

// Position, position offset and edge offset simply add up: (10, 20) + (1, 2) + (3, 4) = (14, 26).
// Scale and rotation work around the centre, so the centre itself moves only by the translations,
// to (100 + 14 + 5, 50 + 26 + 0) = (119, 76).
TEST(NodePasses, WorldMatrixComposesTranslationPivotRotationAndScale)
{
    auto w = makeScreenWidget();
    ProbeNode parent(w.get(), nullptr);
    parent.setPosition(100, 50);
    ProbeNode* node = parent.addProbe();
    node->setPosition(10, 20);
    node->setPositionOffset(1, 2);
    node->edgeOffset_ = {3, 4};
    node->setCenter(5, 0);
    node->setScale(2, 3);
    node->setRotation(90, 0);
    node->setSize(10, 10);
    parent.updateRecursive(0.0f, false);
    // (x, y) → parent + t + c + Rz(90°)·S·((x, y) − c), t = (14, 26).
    const auto at = [&](float x, float y) {
        const auto& m = node->getWorldMatrix();
        return GuiNode::Pair{m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 3),
                             m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 3)};
    };
    const GuiNode::Pair origin = at(5, 0);
    EXPECT_NEAR(origin[0], 119.0f, 1e-4f);
    EXPECT_NEAR(origin[1], 76.0f, 1e-4f);
    // One unit right of the centre becomes (2, 0) after scaling and (0, 2) after the turn, giving
    // (119, 78). Scaling after the turn would stretch it by 3 instead.
    const GuiNode::Pair unitX = at(6, 0); // x scaled by 2, then turned onto +y
    EXPECT_NEAR(unitX[0], 119.0f, 1e-4f);
    EXPECT_NEAR(unitX[1], 78.0f, 1e-4f);
    const GuiNode::Pair unitY = at(5, 1); // y scaled by 3, then turned onto −x
    EXPECT_NEAR(unitY[0], 116.0f, 1e-4f);
    EXPECT_NEAR(unitY[1], 76.0f, 1e-4f);
    // The screen quad is the bounding box of the corners.
    const GuiNode::Rect& bounds = node->getScreenBounds();
    // Corner (0, 10) is (−5, 10) from the centre, scaled to (−10, 30), turned to (−30, −10), so it
    // lands at (89, 66). Corner (10, 0) lands at (119, 86), and together they give the whole box,
    // stored as left, top, right, bottom.
    EXPECT_NEAR(bounds[0], 89.0f, 1e-3f);
    EXPECT_NEAR(bounds[2], 119.0f, 1e-3f);
    EXPECT_NEAR(bounds[1], 66.0f, 1e-3f);
    EXPECT_NEAR(bounds[3], 86.0f, 1e-3f);
}

// The second argument of the passes forces the visit: without it a hidden node stops the update
// for its whole subtree, although the hidden node's time line may still move.
TEST(NodePasses, VisitsAndSkips)
{
    auto w = makeScreenWidget();
    ProbeNode root(w.get(), nullptr);
    ProbeNode* hidden = root.addProbe();
    ProbeNode* under = hidden->addProbe();
    hidden->hide(true);
    int updates = 0;
    under->onOwnUpdate = [&updates](ProbeNode&) { ++updates; };
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(updates, 0) << "an invisible subtree is skipped";
    root.updateRecursive(0.0f, true);
    EXPECT_EQ(updates, 1) << "unless forced";

    // On a hidden node a range that stops at its end runs on; a loop stands.
    NodeLayout layout("properties.gut");
    ASSERT_TRUE(layout.isLoaded());
    ASSERT_NE(hidden->loadLayout(*layout.root()), nullptr);
    // Hidden again after the layout is read, because the checks below hold only for a hidden node,
    // whatever the layout brought with it.
    hidden->hide(true);
    tvn::gui::NodeTimeLine* timeline = hidden->getTimeLine();
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->play(orlet::OlQID("in_start")));
    root.advanceTimeLineRecursive(0.5f, false);
    EXPECT_FLOAT_EQ(timeline->getTime(), 0.5f);
    ASSERT_TRUE(timeline->play(orlet::OlQID("loop")));
    // The loop need not begin at time 0, so its start is read back and the later checks measure
    // from there.
    const float loopStart = timeline->getTime();
    root.advanceTimeLineRecursive(0.25f, false);
    EXPECT_FLOAT_EQ(timeline->getTime(), loopStart);
    // Forcing the pass moves the loop even on a hidden node, by exactly the time given.
    root.advanceTimeLineRecursive(0.25f, true);
    EXPECT_FLOAT_EQ(timeline->getTime(), loopStart + 0.25f);
}

// refreshTransformRecursive brings matrices up to date between frames. It consumes the transform
// marks like an update but skips the nodes' own update step, so no behaviour runs twice in a
// frame.
TEST(NodePasses, TransformRefreshRunsNoOwnUpdate)
{
    auto w = makeScreenWidget();
    ProbeNode root(w.get(), nullptr);
    ProbeNode* child = root.addProbe();
    int updates = 0;
    child->onOwnUpdate = [&updates](ProbeNode&) { ++updates; };
    root.setPosition(7, 0);
    root.refreshTransformRecursive();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(child->worldMatrixUpdates, 1);
    EXPECT_EQ(child->getWorldMatrix().at(0, 3), 7.0f);
    EXPECT_FALSE(root.isTransformDirty());
    EXPECT_FALSE(child->isTransformDirty());

    // A childless node with a dirty transform refreshes alone; a parent not.
    child->setPosition(1, 0);
    child->refreshLeafTransform();
    EXPECT_EQ(child->worldMatrixUpdates, 2);
    root.setPosition(8, 0);
    // The root has a child, so the call leaves its matrix alone and the count stays at 1.
    // Rebuilding only the root would leave the child's matrix composed with the old x of 7.
    root.refreshLeafTransform();
    EXPECT_EQ(root.worldMatrixUpdates, 1);
}

TEST(NodePasses, MarksChangedByTheOwnUpdateWaitForTheNextFrame)
{
    auto w = makeScreenWidget();
    ProbeNode root(w.get(), nullptr);
    ProbeNode* mover = root.addProbe();
    ProbeNode* child = mover->addProbe();
    // This first pass uses up the marks that new nodes carry; the counters are then zeroed so that
    // later counts come from the hook alone.
    root.updateRecursive(0.0f, false);
    for (ProbeNode* node : {&root, mover, child}) {
        node->worldMatrixUpdates = 0;
    }
    // The node's matrix step lies before its own update, so a move made here comes too late for
    // this frame. The mark must outlive the pass, or the move would never reach the matrix.
    mover->onOwnUpdate = [](ProbeNode& self) { self.setPosition(self.getPosition()[0] + 1.0f, 0.0f); };
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(mover->worldMatrixUpdates, 0);
    EXPECT_EQ(child->worldMatrixUpdates, 0) << "the children see the mark from before the hook";
    EXPECT_TRUE(mover->isTransformDirty()) << "kept for the next frame";
    // Without the hook the node stays at x = 1, so the next frame only catches up, and the child's
    // world x must be exactly 1.
    mover->onOwnUpdate = nullptr;
    root.updateRecursive(0.0f, false);
    EXPECT_EQ(mover->worldMatrixUpdates, 1);
    EXPECT_EQ(child->worldMatrixUpdates, 1);
    EXPECT_FALSE(mover->isTransformDirty());
    EXPECT_EQ(child->getWorldMatrix().at(0, 3), 1.0f);
}

// A child's update that changes its parent (a hit area's click giving its
// button another look) has run after the siblings before it: the parent's
// marks keep the change, so the next frame brings the whole subtree up to it,
// whether or not the parent was marked already in that frame.
TEST(NodePasses, MarksSetByAChildsUpdateWaitForTheNextFrame)
{
    // Both cases matter: when the root is marked, the button is already being brought up to date
    // in the frame in which its child changes it, and clearing its marks at the end would lose the
    // new change.
    for (const bool parentMarkedToo : {false, true}) {
        SCOPED_TRACE(parentMarkedToo);
        auto w = makeScreenWidget();
        ProbeNode root(w.get(), nullptr);
        ProbeNode* button = root.addProbe();
        ProbeNode* face = button->addProbe();
        ProbeNode* hit = button->addProbe();
        button->setAlpha(0.4f);
        root.updateRecursive(0.0f, false);
        ASSERT_FLOAT_EQ(face->colorMatrix_.at(3, 3), 0.4f);

        if (parentMarkedToo) {
            root.setAlpha(0.5f);
            root.setPosition(2.0f, 0.0f);
        }
        // The hit probe was added after the face, so the face has already taken the button's old
        // alpha and position when this runs.
        hit->onOwnUpdate = [button](ProbeNode&) {
            button->setAlpha(1.0f);
            button->setPosition(10.0f, 0.0f);
        };
        root.updateRecursive(0.0f, false);
        // The hook is removed so that the second frame sets no new marks; otherwise the checks
        // that the marks were consumed could not hold.
        hit->onOwnUpdate = nullptr;
        root.updateRecursive(0.0f, false);
        // The button ends at alpha 1 and x 10, so the children should show the root's values on
        // top: 0.5 × 1 and 2 + 10 = 12 when it was marked, else 1 and 10.
        const float rootAlpha = parentMarkedToo ? 0.5f : 1.0f;
        const float rootX = parentMarkedToo ? 2.0f : 0.0f;
        EXPECT_FLOAT_EQ(face->colorMatrix_.at(3, 3), rootAlpha);
        EXPECT_FLOAT_EQ(hit->colorMatrix_.at(3, 3), rootAlpha);
        EXPECT_FLOAT_EQ(face->getWorldMatrix().at(0, 3), rootX + 10.0f);
        EXPECT_FALSE(button->isColorDirty()) << "consumed";
        EXPECT_FALSE(button->isTransformDirty());
    }
}

// Alpha multiplies down the tree: 0.5 × 0.8 = 0.4 at the root, then 0.4 × 0.5 = 0.2 at the child.
// The child's add colour passes through the root's red factor, 0.25 × 0.5 = 0.125.
TEST(NodePasses, ColourStepCarriesTheParentsColours)
{
    auto w = makeScreenWidget();
    w->getTransform().setOpacity(0.5f);
    ProbeNode root(w.get(), nullptr);
    root.setMulColor(0.5f, 1.0f, 1.0f);
    root.setAlpha(0.8f);
    ProbeNode* child = root.addProbe();
    child->setAddColor(0.25f, 0.0f, 0.0f);
    child->setAlpha(0.5f);
    root.updateRecursive(0.0f, false);
    EXPECT_FLOAT_EQ(root.colorMatrix_.at(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(root.colorMatrix_.at(3, 3), 0.4f) << "the widget's opacity times the alpha";
    EXPECT_FLOAT_EQ(child->colorMatrix_.at(3, 3), 0.2f);
    EXPECT_FLOAT_EQ(child->colorMatrix_.at(0, 3), 0.125f) << "the add colour through the parent's multiply";
    EXPECT_EQ(child->colorMatrices, 1);
    // The opacity change left a mark on the widget. It is cleared here, as the end of a frame
    // would do, so that only the child's colour is due and the root's count can stay at 1.
    w->getTransform().clearDirty();
    child->setColorStep(true);
    root.updateRecursive(0.0f, false);
    EXPECT_FLOAT_EQ(child->colorMatrix_.at(3, 3), 0.5f) << "its own alpha replaces the product's";
    EXPECT_EQ(root.colorMatrices, 1) << "a clean colour builds nothing";
}

TEST(NodePasses, FitFactorGuardsAgainstZeroSides)
{
    tvn::gui::NodeScreenMetrics m;
    m.designWidth = 1280;
    m.designHeight = 720;
    m.scale = 1.5f;
    m.orientation = 1;
    m.screenWidth = 2400;
    m.screenHeight = 1080;
    m.fitQuery = true;
    m.fitMark = true;
    // The factor is the screen width over the scaled design width: 2400 / (1280 × 1.5) = 1.25.
    EXPECT_FLOAT_EQ(tvn::gui::fitFactorOf(m), 1.25f);
    m.orientation = 0;
    EXPECT_FLOAT_EQ(tvn::gui::fitFactorOf(m), 1.0f);
    struct Case {
        const char* what;
        void (*change)(tvn::gui::NodeScreenMetrics&);
    };
    for (const Case& c :
         {Case{"design width 0", [](auto& v) { v.designWidth = 0; }}, Case{"scale 0", [](auto& v) { v.scale = 0; }},
          Case{"screen width 0", [](auto& v) { v.screenWidth = 0; }},
          Case{"no fit query", [](auto& v) { v.fitQuery = false; }},
          Case{"no fit mark", [](auto& v) { v.fitMark = false; }}}) {
        // Each case changes a fresh copy, so the cases do not add up. The orientation is set back
        // to 1 because m was left at 0, which yields 1 by itself and would hide what the case
        // tests.
        tvn::gui::NodeScreenMetrics changed = m;
        changed.orientation = 1;
        c.change(changed);
        EXPECT_EQ(tvn::gui::fitFactorOf(changed), 1.0f) << c.what;
    }
}

// A 1280 × 960 design fitted to a 1280 × 960 landscape screen (s = 1); the
// base aspect's short side is 720 for both the design and the screen.
void fitFourByThree(dravel::test::widget::TestWidget& w)
{
    // The manager and the widget's transform hold their screen values separately, so both are
    // given the same size. The design size must be set before the fit that works from it.
    w.manager->setScreenSize(1280, 960, 0, 0);
    tvn::gui::WidgetScreenValues screen;
    screen.landscapeForm = {1280, 960};
    screen.screenSize = {1280, 960};
    w->getTransform().setDesignSize(1280, 960, screen.baseAspect);
    w->getTransform().fitToScreen(tvn::gui::WidgetTransform::kLandscape, screen);
}

TEST(NodePasses, EdgeAnchoringKeepsNodesToTheScreenEdges)
{
    auto w = makeScreenWidget();
    // The band is (960 − 720) / 4 = 60 and the spare length (960 − 720) / 2.
    fitFourByThree(w);
    struct Case {
        const char* what;
        std::uint8_t anchor;
        float y;
        GuiNode::Pair offset;
        float height;
    };
    // At y 100 the node lies past the 60 band and moves up the full 120; at y 30 it stays. From
    // 600 its lower edge is at 800, inside the screen, and it moves down 120; from 800 it would
    // end at 1000, past 960, and stays. The stretched node gains 120 in height and moves up by
    // half of that.
    for (const Case& c : {Case{"top, outside the band", kProbeTop | kProbeLeft, 100, {0, -120}, 200},
                          Case{"top, inside the band", kProbeTop | kProbeLeft, 30, {0, 0}, 200},
                          Case{"bottom", kProbeBottom | kProbeLeft, 600, {0, 120}, 200},
                          Case{"bottom, too low", kProbeBottom | kProbeLeft, 800, {0, 0}, 200},
                          Case{"stretched", kProbeTop | kProbeBottom | kProbeLeft, 100, {0, -60}, 320}}) {
        ProbeNode node(w.get(), nullptr);
        node.setPosition(0, c.y);
        node.setSize(100, 200);
        node.setLayoutSize(100, 200);
        // The offset is worked out inside this call, with no update pass, so position, size and
        // layout size have to be in place before it.
        node.setAnchor(c.anchor, true);
        EXPECT_EQ(node.edgeOffset_, c.offset) << c.what;
        EXPECT_EQ(node.getSize()[1], c.height) << c.what;
    }
    // Without the anchor mode a plain node takes no part.
    ProbeNode plain(w.get(), nullptr);
    plain.setPosition(0, 100);
    plain.setAnchor(kProbeTop | kProbeLeft, false);
    EXPECT_EQ(plain.edgeOffset_, (GuiNode::Pair{0, 0}));
}

TEST(NodePasses, ParentAnchoringMovesIntoTheSpareRoom)
{
    auto w = makeScreenWidget();
    // Spare room: across 1280 − 1280 = 0, down (960 − 0.75 × 960) / 2 = 120.
    fitFourByThree(w);
    ProbeNode parent(w.get(), nullptr);
    parent.setSize(1280, 960);
    struct Case {
        std::uint8_t anchor;
        float y;
        float offset;
    };
    // The move is the smaller of the spare 120 and the room left in the parent. From y 50 only 50
    // remains above; from y 800 with height 100 only 960 − 900 = 60 remains below.
    for (const Case& c : {Case{kProbeTop | kProbeLeft, 200, -120}, Case{kProbeTop | kProbeLeft, 50, -50},
                          Case{kProbeBottom | kProbeLeft, 600, 120}, Case{kProbeBottom | kProbeLeft, 800, 60}}) {
        ProbeNode* node = parent.addProbe();
        node->setPosition(10, c.y);
        node->setSize(100, 100);
        node->setAnchor(c.anchor, false);
        // Set last, because the offset is read straight afterwards and depends on the position,
        // size and anchor given above.
        node->setParentAnchor(true);
        EXPECT_EQ(node->getPositionOffset(), (GuiNode::Pair{0, c.offset})) << "y " << c.y;
    }
}

TEST(NodePasses, ResizeChildrenSpreadsTheExtraWidth)
{
    auto w = makeScreenWidget();
    fitFourByThree(w);
    // A widget node right of (1280 − 720) / 4: the node grows by
    // (1280 − 720) / 2 = 280, each of three children by 93.
    tvn::gui::WidgetNode widgetNode(w.get(), nullptr);
    // The x of 200 lies past the limit of 140, which is what lets the row grow at all.
    widgetNode.setPosition(200, 0);
    auto* row = new ProbeNode(w.get(), &widgetNode);
    widgetNode.appendChild(row, true);
    row->setLayoutSize(300, 50);
    row->setSize(300, 50);
    row->setResizeChildren(true);
    std::vector<ProbeNode*> children;
    // The children are added out of x order on purpose: the offsets must follow their positions,
    // not the order in which they were added.
    for (const float x : {50.0f, 0.0f, 100.0f}) {
        ProbeNode* child = placedProbe(row->addProbe(), x, 0, 40, 50);
        child->setLayoutSize(40, 50);
        children.push_back(child);
    }
    widgetNode.relayoutRecursive();
    widgetNode.updateRecursive(0.0f, false);
    // 300 + 280 = 580, and the offset of −140 is half the growth, so the row widens evenly to both
    // sides. A third of 280 is cut to the whole number 93, which makes each child 40 + 93 = 133
    // wide.
    EXPECT_EQ(row->getSize()[0], 580.0f);
    EXPECT_EQ(row->getPositionOffset()[0], -140.0f);
    // Offsets in the order of their x: 0, 1 and 2 times the extra width.
    EXPECT_EQ(children[1]->getPositionOffset()[0], 0.0f);
    EXPECT_EQ(children[0]->getPositionOffset()[0], 93.0f);
    EXPECT_EQ(children[2]->getPositionOffset()[0], 186.0f);
    for (ProbeNode* child : children) {
        EXPECT_EQ(child->getSize()[0], 133.0f);
    }
    // Laid out again, nothing grows twice.
    widgetNode.relayoutRecursive();
    widgetNode.updateRecursive(0.0f, false);
    EXPECT_EQ(row->getSize()[0], 580.0f);
    EXPECT_EQ(children[0]->getSize()[0], 133.0f);
}

TEST(NodePasses, MoveIntoScreenClampsEachAxisItsOwnWay)
{
    auto w = makeScreenWidget();
    tvn::gui::WidgetScreenValues screen;
    screen.landscapeForm = {320, 240};
    screen.screenSize = {320, 240};
    // A 640 × 480 design on a 320 × 240 screen: s = 0.5; its reference short
    // side is 360, so the shift is (480 − 360) × 0.5 × 0.5 = 30 pixels.
    w->getTransform().setDesignSize(640, 480, screen.baseAspect);
    w->getTransform().fitToScreen(tvn::gui::WidgetTransform::kLandscape, screen);
    ProbeNode node(w.get(), nullptr);
    node.setSize(40, 20); // 20 × 10 pixels
    // The clamp works in screen pixels and the result is divided by s = 0.5 to get the node's
    // position: left 8 / 0.5 = 16, top (4 + 30) / 0.5 = 68. The margin is scaled on the vertical
    // axis only.
    node.moveIntoScreen(0, 0, 8);
    EXPECT_EQ(node.getPosition(), (GuiNode::Pair{16, 68})) << "left 8; top 8 × 0.5 + 30";
    // A target past the far corner is pulled back by the node's pixel size and the margin: 292 /
    // 0.5 = 584 across and 256 / 0.5 = 512 down.
    node.moveIntoScreen(400, 400, 8);
    // Left 320 − 20 − 8; top 240 − 10 − 4 + 30.
    EXPECT_EQ(node.getPosition(), (GuiNode::Pair{584, 512}));
}

} // namespace
