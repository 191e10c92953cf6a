// The focus in a list's grid of items: item-to-item moves through the
// focus manager's List state, and cancel acting on the release.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../component/ListSceneSupport.h"
#include "../manager/ManagerTestSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/WidgetNode.h"

namespace focus_list_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiFocusManager;
using tvn::gui::GuiFocusState;

constexpr std::uint32_t kDown = 0x4;
constexpr std::uint32_t kR3 = 0x2000;

// A 3-column list of `count` items, each with one hit area, on a manager
// with a cursor and pad navigation on.
struct FocusListScene : dravel::test::lists::ListScene {
    std::shared_ptr<dravel::test::RecordingCursor> cursor = std::make_shared<dravel::test::RecordingCursor>();
    // Entry i belongs to item i, so an index into this vector doubles as an item index in the
    // tests.
    std::vector<CollisionNode*> hits;

    // The focus keeps only nodes under a widget node: the list is remade
    // under one, which then owns it.
    std::unique_ptr<tvn::gui::WidgetNode> root;

    // Works in a fixed order: attach and lay out the list, create the items, run a frame, find or
    // add the hit areas, run another frame, then register them with the focus manager.
    explicit FocusListScene(std::int32_t count)
    {
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
        list = make("ListComponentNode", dravel::test::readFixture("gui/lists/list_grid.gut"),
                    &tvn::gui::GuiNode::asListComponent, root.get());
        // The parent handed to make may already hold the list. It is appended only when it isn't
        // the first child, so it can't be attached twice.
        if (root->getFirstChild() != list.get()) {
            root->appendChild(list.get(), true);
        }
        list->relayoutRecursive();
        widget->setShown(true);
        manager->setCursor(cursor);
        manager->setPadFocusNavigation(true);
        // The row count rounds up so a partly filled last row still exists: 7 items give (7 + 2) /
        // 3 = 3 rows, and so do 9.
        list->createItems(3, (count + 2) / 3, count);
        ListScene::frame(0.0f);
        for (std::int32_t i = 0; i < count; ++i) {
            tvn::gui::ListItemComponentNode& entry = item(i);
            // The item's own hit area when its template has one.
            CollisionNode* hit = firstHit(&entry);
            hits.push_back(hit != nullptr ? hit : entry.addCollisionChild(0.0f, 0.0f, 20.0f, 20.0f));
        }
        ListScene::frame(0.0f);
        for (CollisionNode* hit : hits) {
            focus().addSystemCollision(hit);
        }
        // Catches a hit area the focus manager dropped or merged. An EXPECT in a constructor marks
        // the test as failed but lets it run on.
        EXPECT_EQ(focus().getSystemCollisions().size(), hits.size());
    }

    // The root owns the list as its child, so the unique_ptr gives it up first. Without the
    // release the list would be deleted twice.
    ~FocusListScene()
    {
        list.release();
        root.reset();
    }

    GuiFocusManager& focus() { return *manager->getFocusManager(); }

    // Searches depth first, testing the node itself before its children, and returns null when the
    // subtree has no collision node.
    static CollisionNode* firstHit(tvn::gui::GuiNode* node)
    {
        if (CollisionNode* hit = node->asCollisionNode()) {
            return hit;
        }
        for (tvn::gui::GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (CollisionNode* hit = firstHit(child)) {
                return hit;
            }
        }
        return nullptr;
    }

    // Plays one frame of 1/60 s. The input is stored before the focus manager reads it, and each
    // mask is overwritten, so a button from the previous step doesn't linger. With no arguments it
    // is an idle frame.
    void step(std::uint32_t trigger = 0, std::uint32_t repeat = 0, std::uint32_t release = 0, std::int32_t stickY = 0)
    {
        tvn::gui::GuiTouchManager* touch = manager->getTouchManager();
        touch->setTriggerMask(*manager, trigger);
        touch->setRepeatMask(*manager, repeat);
        touch->setReleaseMask(*manager, release);
        touch->setScroll(0, stickY);
        focus().syncWithSystem(false, false);
        focus().update(1.0f / 60.0f);
        focus().updateCursor(1.0f / 60.0f);
    }
    // Until the cursor rests on the focus.
    void settle()
    {
        // Thirty idle frames make half a second. The count is fixed: nothing here checks that the
        // cursor has arrived.
        for (int i = 0; i < 30; ++i) {
            step();
        }
    }
    float scrollY()
    {
        float x = 0.0f;
        float y = 0.0f;
        list->getScrollPosition(x, y);
        return y;
    }
    // Compares by pointer and gives -1 when the focus is on none of the items' hit areas.
    std::int32_t focusedIndex() const
    {
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (manager->getFocusManager()->getFocusedElement() == hits[i]) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }
};

// Down adds one row, which is 3 to the index: 4 goes to 7 with 9 items, and 3 goes to 6 with 7.
// From 4 with 7 items the target would be 7, past the last item 6, so the focus stays put.
TEST(FocusList, DownFromItemFour)
{
    struct Case {
        std::int32_t count;
        std::int32_t from;
        std::int32_t expected;
    };
    // With 7 items the last row holds only item 6, at column 0.
    const Case cases[] = {{9, 4, 7}, {7, 4, 4}, {7, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, from " << c.from);
        FocusListScene scene(c.count);
        // Guards the indexing by c.from below.
        ASSERT_EQ(scene.hits.size(), static_cast<std::size_t>(c.count));
        scene.focus().setFocus({scene.hits[c.from], 0});
        scene.settle();
        // The move has to start from the List state, or the test would exercise some other
        // navigation path.
        ASSERT_EQ(scene.focus().getState(), GuiFocusState::List);
        scene.step(kDown, kDown);
        EXPECT_EQ(scene.focusedIndex(), c.expected);
    }
}

TEST(FocusList, CancelActsOnRelease)
{
    FocusListScene scene(9);
    scene.focus().setFocus({scene.hits[0], 0});
    scene.settle();
    // Unlike the plain setFocus above, this puts the previous focus on the stack, which gives
    // cancel item 0 to go back to.
    scene.focus().setFocusRemembering({scene.hits[4], 0});
    scene.settle();
    ASSERT_EQ(scene.focusedIndex(), 4);
    ASSERT_EQ(scene.focus().getFocusStack().size(), 1u);

    const std::uint32_t cancel = scene.manager->getCancelButtonBit();
    scene.step(cancel);
    EXPECT_EQ(scene.focusedIndex(), 4) << "the press alone does nothing in a list";
    // The release goes back to item 0 and takes its entry off the stack, all within this one
    // frame.
    scene.step(0, 0, cancel);
    EXPECT_EQ(scene.focusedIndex(), 0);
    EXPECT_TRUE(scene.focus().getFocusStack().empty());
}

TEST(FocusList, R3ReturnsToItemZero)
{
    FocusListScene scene(9);
    scene.focus().setFocus({scene.hits[4], 0});
    scene.settle();
    // Taken once the focus has settled on the middle row, before any move, as the position that
    // the later step must restore exactly.
    const float top = scene.scrollY();
    // The last row scrolls in.
    scene.step(kDown, kDown);
    scene.settle();
    ASSERT_EQ(scene.focusedIndex(), 7);
    ASSERT_NE(scene.scrollY(), top);

    // No settling follows, so both the focus and the scroll position must be back after this
    // single frame.
    scene.step(kR3);
    EXPECT_EQ(scene.focusedIndex(), 0);
    EXPECT_EQ(scene.scrollY(), top);
    EXPECT_EQ(scene.focus().getState(), GuiFocusState::List);
}

TEST(FocusList, StickScrollHandsTheFocusToTheNeighbourScrolledIn)
{
    FocusListScene scene(9);
    scene.focus().setFocus({scene.hits[1], 0});
    scene.settle();
    const float top = scene.scrollY();
    // A fifth of the stick: 20 down, which pushes row 0 out at the top.
    scene.step(0, 0, 0, 100);
    // The scroll position falls as the list moves down, hence the minus sign.
    EXPECT_FLOAT_EQ(scene.scrollY(), top - 20.0f);
    // Item 1 sits in row 0, column 1. With that row pushed out, the focus passes to 1 + 3 = 4,
    // though no direction button was pressed.
    EXPECT_EQ(scene.focusedIndex(), 4) << "the item below in the same column";
}

} // namespace focus_list_test
