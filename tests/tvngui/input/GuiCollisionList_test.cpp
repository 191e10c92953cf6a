// The collision list's winner rule and touch pass, its focus and exclusive
// bookkeeping and what it forgets of a destroyed node. Node trees are built
// in code: a widget node with collision nodes under it, placed by their own
// position and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PeakAllocationProbe.h"
#include "orlet/OlQID.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/TouchRecord.h"
#include "tvn/gui/WidgetNode.h"

namespace collision_list_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiCollisionList;
using tvn::gui::TouchRecord;
using tvn::gui::TouchType;

TouchRecord touchAt(std::int32_t x, std::int32_t y, TouchType type = TouchType::Began)
{
    TouchRecord touch;
    touch.type = type;
    touch.x = x;
    touch.y = y;
    touch.startX = x;
    touch.startY = y;
    touch.down = 1;
    return touch;
}

// A widget node holding collision nodes; the list is declared after the
// root, so it goes first and never names a freed node.
struct ListScene {
    tvn::gui::WidgetNode root;
    GuiCollisionList list{GuiCollisionList::Kind::Dispatch};

    CollisionNode* addNode(std::int32_t priority, float x, float y, float w, float h, const char* name = "area")
    {
        auto* node = new CollisionNode(nullptr, &root);
        root.appendChild(node, false);
        node->setPriority(priority);
        node->setPosition(x, y);
        node->setSize(w, h);
        node->setName(orlet::OlQID(name));
        list.add(node);
        return node;
    }

    CollisionNode* tap(const TouchRecord& touch)
    {
        list.rebuildActive();
        const TouchRecord* touches[] = {&touch};
        return list.dispatchTouches(touches, 1, false);
    }
};

bool took(const CollisionNode* node, const TouchRecord& touch)
{
    return node->getTouch() == &touch;
}

struct ShadowCase {
    const char* label;
    bool upperTransparent;
    bool exclusive;
    const char* upperName;
    bool lowerTakes;
};

// The lower node is opaque with priority 1, the upper one has priority 2.
// Only an opaque upper node, or a transparent one that is the exclusive node
// and not one of the framework's reserved "tvngui" nodes, shadows the lower.
TEST(CollisionList, TransparentNodeBothTake)
{
    const ShadowCase cases[] = {
        {"both opaque", false, false, "upper", false},
        {"transparent above", true, false, "upper", true},
        {"transparent exclusive", true, true, "upper", false},
        {"transparent exclusive reserved", true, true, "tvngui_upper", true},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.label);
        ListScene scene;
        CollisionNode* lower = scene.addNode(1, 0, 0, 100, 100);
        CollisionNode* upper = scene.addNode(2, 0, 0, 100, 100, c.upperName);
        upper->setTransparent(c.upperTransparent);
        if (c.exclusive) {
            lower->setExclusiveMarker(true);
            scene.list.setExclusive(upper);
        }
        const TouchRecord touch = touchAt(50, 50);
        EXPECT_EQ(scene.tap(touch), upper);
        EXPECT_TRUE(took(upper, touch));
        EXPECT_EQ(took(lower, touch), c.lowerTakes);
        std::vector<CollisionNode*> hits;
        scene.list.copyHitNodes(hits);
        EXPECT_EQ(hits, (std::vector<CollisionNode*>{lower, upper}));
    }
}

// The running top starts at 0: a node with a negative priority is hit but
// covered, shadows nothing, and is never the pass's answer.
TEST(CollisionList, NegativeKeyNeverShadows)
{
    ListScene scene;
    CollisionNode* zero = scene.addNode(0, 0, 0, 100, 100);
    CollisionNode* negative = scene.addNode(-5, 0, 0, 100, 100);
    const TouchRecord both = touchAt(10, 10);
    EXPECT_EQ(scene.tap(both), zero);
    EXPECT_TRUE(took(zero, both));
    EXPECT_FALSE(took(negative, both));

    // Alone under the touch, it still takes nothing and answers nothing.
    zero->setPosition(200, 200);
    const TouchRecord alone = touchAt(10, 10);
    EXPECT_EQ(scene.tap(alone), nullptr);
    EXPECT_FALSE(took(negative, alone));
    std::vector<CollisionNode*> hits;
    scene.list.copyHitNodes(hits);
    EXPECT_EQ(hits, std::vector<CollisionNode*>{negative});
}

// Without multi-touch the hits and the top carry over between the touches of
// one pass: the node the first touch gave to the lower node is its result
// only until a higher node is hit; with multi-touch each touch is judged
// alone.
TEST(CollisionList, TouchesShareTheTopUnlessMultiTouch)
{
    for (const bool multiTouch : {false, true}) {
        SCOPED_TRACE(multiTouch ? "multi-touch" : "single");
        ListScene scene;
        CollisionNode* high = scene.addNode(2, 200, 0, 100, 100);
        CollisionNode* low = scene.addNode(1, 0, 0, 100, 100);
        const TouchRecord first = touchAt(50, 50);
        const TouchRecord second = touchAt(250, 50);
        const TouchRecord* touches[] = {&first, &second};
        scene.list.rebuildActive();
        EXPECT_EQ(scene.list.dispatchTouches(touches, 2, multiTouch), high);
        EXPECT_TRUE(took(low, first)) << "the first touch is judged before the high node is hit";
        EXPECT_TRUE(took(high, second));
        std::vector<CollisionNode*> hits;
        scene.list.copyHitNodes(hits);
        EXPECT_EQ(hits.size(), multiTouch ? 1u : 2u);
    }
}

// A registered node without a widget node above it is never dispatched; the
// user list hits nodes but tells none of them.
TEST(CollisionList, OnlyActiveNodesAreHitAndOnlyTheDispatchListTells)
{
    ListScene scene;
    CollisionNode* inside = scene.addNode(1, 0, 0, 100, 100);
    tvn::gui::GuiNode bareRoot;
    auto* outside = new CollisionNode(nullptr, &bareRoot);
    bareRoot.appendChild(outside, false);
    outside->setPriority(5);
    outside->setSize(100, 100);
    scene.list.add(outside);
    scene.list.add(inside); // once only
    scene.list.rebuildActive();
    EXPECT_EQ(scene.list.getRegisteredNodes().size(), 2u);
    EXPECT_EQ(scene.list.getActiveNodes(), std::vector<CollisionNode*>{inside});
    scene.list.remove(outside);

    GuiCollisionList user(GuiCollisionList::Kind::User);
    user.add(inside);
    user.rebuildActive();
    const TouchRecord touch = touchAt(10, 10);
    const TouchRecord* touches[] = {&touch};
    EXPECT_EQ(user.dispatchTouches(touches, 1, false), inside);
    EXPECT_EQ(inside->getTouch(), nullptr);
}

// The hover tag is the tag of the first widget node above the result.
TEST(CollisionList, RecordsTheHoverTagOfTheResultsWidgetNode)
{
    ListScene scene;
    scene.root.setTag(orlet::OlQID("panel"));
    auto* group = new tvn::gui::GuiNode(nullptr, &scene.root);
    scene.root.appendChild(group, false);
    auto* node = new CollisionNode(nullptr, group);
    group->appendChild(node, false);
    node->setPriority(1);
    node->setSize(50, 50);
    scene.list.add(node);
    scene.list.setRecordHoverTag(true);

    scene.tap(touchAt(10, 10));
    EXPECT_STREQ(scene.list.getHoverTag().c_str(), "panel");
    scene.tap(touchAt(90, 90));
    EXPECT_STREQ(scene.list.getHoverTag().c_str(), "") << "cleared when nothing is hit";
}

TEST(CollisionList, LaterOfEqualKeysIsTheAnswer)
{
    ListScene scene;
    CollisionNode* first = scene.addNode(1, 0, 0, 100, 100);
    CollisionNode* second = scene.addNode(1, 0, 0, 100, 100);
    const TouchRecord touch = touchAt(5, 5);
    EXPECT_EQ(scene.tap(touch), second);
    EXPECT_TRUE(took(first, touch)) << "an equal key does not shadow";
}

TEST(CollisionList, ExclusiveMarkerMovesWithTheExclusiveNode)
{
    ListScene scene;
    CollisionNode* a = scene.addNode(1, 0, 0, 10, 10);
    CollisionNode* b = scene.addNode(1, 0, 0, 10, 10);
    EXPECT_EQ(scene.list.setExclusive(a), nullptr);
    EXPECT_TRUE(a->hasExclusiveMarker());
    EXPECT_EQ(scene.list.setExclusive(b), a);
    EXPECT_FALSE(a->hasExclusiveMarker());
    EXPECT_TRUE(b->hasExclusiveMarker());
    EXPECT_EQ(scene.list.setExclusive(nullptr), b);
    EXPECT_FALSE(b->hasExclusiveMarker());
}

// A destroyed node leaves no trace: focus, exclusive node and hit list are
// cleared, so a later setExclusive does not write into it (the sanitizer
// would report the freed node).
TEST(CollisionList, ForgottenNodeLeavesNoTrace)
{
    ListScene scene;
    CollisionNode* kept = scene.addNode(1, 0, 0, 100, 100);
    auto* gone = new CollisionNode(nullptr, &scene.root);
    gone->setPriority(2);
    gone->setSize(100, 100);
    scene.root.appendChild(gone, false);
    scene.list.add(gone);
    scene.list.setExclusive(gone);
    kept->setExclusiveMarker(true);
    scene.tap(touchAt(10, 10));
    scene.list.setFocused(gone);

    scene.root.removeChild(gone);
    scene.list.forgetNode(gone);
    delete gone;

    EXPECT_EQ(scene.list.getFocusedNode(), nullptr);
    EXPECT_EQ(scene.list.getExclusiveNode(), nullptr);
    std::vector<CollisionNode*> hits;
    scene.list.copyHitNodes(hits);
    EXPECT_EQ(hits, std::vector<CollisionNode*>{kept});
    EXPECT_EQ(scene.list.setExclusive(kept), nullptr);
    EXPECT_EQ(scene.list.getRegisteredNodes(), std::vector<CollisionNode*>{kept});
}

TEST(CollisionList, SavedFocusFrameAndAcceptSign)
{
    ListScene scene;
    scene.list.saveFocusFrame(1.5f, 2.5f, 30.0f, 40.0f, 1);
    float x = 0, y = 0, w = 0, h = 0;
    std::uint8_t flag = 0;
    scene.list.getSavedFocusFrame(x, y, w, h, flag);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{1.5f, 2.5f, 30.0f, 40.0f}));
    EXPECT_EQ(flag, 1);

    // Refused touches: an idle node takes nothing; with a focused node the
    // sign is 0 and the touch is taken again.
    CollisionNode* node = scene.addNode(1, 0, 0, 100, 100);
    scene.list.setTouchAccept(false);
    const TouchRecord refused = touchAt(10, 10);
    scene.tap(refused);
    EXPECT_FALSE(took(node, refused));
    scene.list.setFocused(node);
    const TouchRecord focused = touchAt(10, 10);
    scene.tap(focused);
    EXPECT_TRUE(took(node, focused));
}

// 500 nodes in ten nested widget nodes and one touch sliding across them:
// after the first frame, the list's passes and the nodes' updates allocate
// nothing.
TEST(CollisionList, FramesAllocateNothing)
{
    constexpr int kWidgets = 10;
    constexpr int kNodesPerWidget = 50;
    ListScene scene;
    tvn::gui::GuiNode* parent = &scene.root;
    for (int w = 0; w < kWidgets; ++w) {
        auto* widget = new tvn::gui::WidgetNode(nullptr, parent);
        parent->appendChild(widget, false);
        for (int n = 0; n < kNodesPerWidget; ++n) {
            auto* node = new CollisionNode(nullptr, widget);
            widget->appendChild(node, false);
            node->setPriority(w);
            node->setPosition(static_cast<float>(n * 20), static_cast<float>(w * 20));
            node->setSize(40.0f, 40.0f);
            node->setTransparent(n % 3 == 0);
            scene.list.add(node);
        }
        parent = widget;
    }
    ASSERT_EQ(scene.list.getRegisteredNodes().size(), static_cast<std::size_t>(kWidgets * kNodesPerWidget));

    TouchRecord touch = touchAt(0, 100);
    const TouchRecord* touches[] = {&touch};
    std::vector<CollisionNode*> hits;
    hits.reserve(static_cast<std::size_t>(kWidgets * kNodesPerWidget));
    std::size_t mostHits = 0;
    const auto frame = [&] {
        scene.list.rebuildActive();
        scene.list.dispatchTouches(touches, 1, false);
        scene.list.resetSequence();
        scene.root.updateRecursive(1.0f / 60.0f, true);
        scene.list.copyHitNodes(hits);
        mostHits = std::max(mostHits, hits.size());
        touch.type = TouchType::Moved;
        touch.x = (touch.x + 7) % 1000;
    };
    frame(); // warm-up

    // Any block a frame takes, even one it gives back, shows.
    const dravel::test::PeakAllocationProbe allocations;
    ASSERT_TRUE(allocations.isAtPeak());
    for (int i = 1; i < 600; ++i) {
        frame();
        ASSERT_EQ(allocations.peakGrowth(), 0) << "frame " << i;
    }
    EXPECT_GT(mostHits, 1u) << "the touch met overlapping nodes";
}

} // namespace collision_list_test
