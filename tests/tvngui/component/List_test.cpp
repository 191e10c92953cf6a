// Lists: binding the list scroll view, the grid rules of item creation,
// adding and deleting, relayouts after binding, and the property table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ListSceneSupport.h"
#include "../../../tvngui/src/component/IGuiLogComponent.h"
#include "../../../tvngui/src/component/LogComponentNode.h"

namespace {
namespace list_test {

using dravel::test::lists::ListRecorder;
using dravel::test::lists::ListScene;
using tvn::gui::GuiNode;
using tvn::gui::ListComponentNode;

// Drives a list component built from layout text and checks the state that each operation leaves.
// Item operations depend on binding: a relayout swaps the named view element for a list scroll
// view and takes the named template out of the children, and until that has happened creating,
// adding and deleting all return -1. ListScene hands over a list that is already bound, while the
// tests that need the unbound state build one through ComponentScene. Later tests follow the grid
// that item operations leave, the cursor, and the path of a click from an item through the list to
// behaviors and monitors.
TEST(List, BindingReplacesViewElementAndDetachesTemplate)
{
    ListScene scene;
    ListComponentNode& list = *scene.list;
    tvn::gui::ListScrollViewComponentNode* view = list.getListScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(list.getViewElement(), nullptr);
    EXPECT_EQ(view->getParent(), &list);
    EXPECT_EQ(list.getLastChild(), view) << "appended last";
    // The scroll view answers to the key of the element it replaced, so lookups by "listview"
    // still work after binding.
    EXPECT_EQ(list.findChildByKey(orlet::OlQID("listview")), view) << "the view element is gone, its copy in place";
    ASSERT_NE(list.getTemplateNode(), nullptr);
    EXPECT_EQ(list.findChildByKey(orlet::OlQID("cell")), nullptr) << "the template left the children";
    EXPECT_FALSE(list.getTemplateNode()->isVisible());
    EXPECT_NE(list.getItemTemplate(), nullptr);

    EXPECT_TRUE(view->isWheelEnabled());
    EXPECT_TRUE(view->isResetButtonEnabled());
    ASSERT_NE(view->getCollisionNode(), nullptr);
    EXPECT_TRUE(view->getCollisionNode()->isHoldWhenCovered());
    EXPECT_TRUE(list.hasScrollbar());
    // Both getters lead to one object: getScrollview returns the scrollview face of the same node
    // that getListScrollView returns.
    EXPECT_EQ(list.getScrollview(), view->asScrollviewFace());
}

TEST(List, PropertiesFromLayout)
{
    ListScene scene;
    EXPECT_EQ(scene.list->getDefaultColumns(), 3);
    EXPECT_EQ(scene.list->getDefaultRows(), 2);
    EXPECT_FLOAT_EQ(scene.list->getDelayTime(), 0.1f);
    EXPECT_EQ(scene.list->getEffectType(), 1) << "LeftToRight";

    // A reload keeps the bound template and view; the numbers are read again.
    const GuiNode* bound = scene.list->getTemplateNode();
    // The new layout names "none" for both item and view, so looking the names up again would lose
    // the bound nodes. The pointer comparison below shows that they survive while DefaultXNum goes
    // from 3 to 5.
    scene.list->reloadLayout(
        scene.read("<ListComponentNode><Name>list</Name><ItemName>none</ItemName>"
                   "<ViewName>none</ViewName><DefaultXNum>5</DefaultXNum>"
                   "<TopMargin>-4</TopMargin></ListComponentNode>"));
    EXPECT_EQ(scene.list->getTemplateNode(), bound);
    EXPECT_EQ(scene.list->getViewElement(), nullptr);
    EXPECT_EQ(scene.list->getDefaultColumns(), 5);
    // TopMargin is entry 1 of the margins, and a negative value is kept as it is.
    EXPECT_EQ(scene.list->getMargins()[1], -4);
}

TEST(List, RelayoutKeepsScrollview)
{
    ListScene scene;
    ASSERT_EQ(scene.list->createItemsByCount(4), 1);
    tvn::gui::ListScrollViewComponentNode* bound = scene.list->getListScrollView();

    // The screen changed size: the list is laid out again.
    scene.list->setSize(400.0f, 120.0f);
    scene.list->relayoutRecursive();
    EXPECT_EQ(scene.list->getListScrollView(), bound);
    EXPECT_EQ(scene.list->getItemCount(), 4);
    // Index -1 appends. The return value is the new item's index, which equals the old count: with
    // 4 items present it is 4, and the count becomes 5.
    EXPECT_EQ(scene.list->addItem(-1), 4);
    EXPECT_EQ(scene.list->getItemCount(), 5);
    EXPECT_NE(scene.list->getScrollview(), nullptr);

    // A log bound the same way keeps taking lines.
    std::unique_ptr<tvn::gui::LogComponentNode> log =
        scene.make("LogComponentNode", dravel::test::readFixture("gui/lists/log_basic.gut"), &GuiNode::asLogComponent);
    ASSERT_NE(log, nullptr);
    // The log refuses lines until its first relayout has bound it. The second relayout, after
    // "before" was added, must neither replace the view nor drop that line, hence the count of 2
    // at the end.
    log->relayoutRecursive();
    ASSERT_NE(log->addLog("before"), nullptr);
    log->relayoutRecursive();
    EXPECT_NE(log->getListScrollView(), nullptr);
    EXPECT_NE(log->addLog("after"), nullptr);
    EXPECT_EQ(log->getListScrollView()->getItemCount(), 2);
}

TEST(List, WithoutBindingItemOperationsDoNothing)
{
    dravel::test::ComponentScene scene;
    auto list = scene.make("ListComponentNode", dravel::test::readFixture("gui/lists/list_grid.gut"),
                           &GuiNode::asListComponent);
    // No relayout is run on this list, so it has its properties but no scroll view to hold items.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->createItems(3, 2, 0), -1);
    EXPECT_EQ(list->addItem(0), -1);
    EXPECT_EQ(list->deleteItem(0), -1);
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(list->getItem(0), nullptr);
    EXPECT_EQ(list->getScrollview(), nullptr);
    EXPECT_FALSE(list->pageDown());
    // An update pass must also cope with the missing view and leave the entry state idle.
    list->updateRecursive(0.1f, true);
    EXPECT_EQ(list->getEntryState(), ListComponentNode::kEntryIdle);
}

TEST(List, TemplateNamedAsViewIsNotBound)
{
    // Binding deletes the view element: the template must not be it.
    dravel::test::ComponentScene scene;
    auto list = scene.make("ListComponentNode",
                           "<ListComponentNode><Name>l</Name><Children><ListItemComponentNode><Name>cell</Name>"
                           "</ListItemComponentNode></Children><ItemName>cell</ItemName><ViewName>cell</ViewName>"
                           "</ListComponentNode>",
                           &GuiNode::asListComponent);
    ASSERT_NE(list, nullptr);
    // Both names lead to "cell". The template is kept and no view is made, so item creation still
    // answers -1 afterwards.
    list->relayoutRecursive();
    EXPECT_EQ(list->getListScrollView(), nullptr);
    ASSERT_NE(list->getItemTemplate(), nullptr);
    EXPECT_EQ(list->getTemplateNode()->getName(), orlet::OlQID("cell"));
    EXPECT_EQ(list->createItemsByCount(2), -1);
}

TEST(List, CloneOfBoundListBindsItsOwnView)
{
    ListScene scene;
    scene.list->createItemsByCount(4);
    // The copy is owned here; the list pointer below only borrows from it.
    std::unique_ptr<GuiNode> copy(scene.list->clone(nullptr));
    ListComponentNode* list = copy->asListComponent();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getTemplateNode(), nullptr);
    // The source's template is no longer among its children, so the copy needs a template of its
    // own, hidden like the first.
    EXPECT_NE(list->getTemplateNode(), scene.list->getTemplateNode());
    EXPECT_FALSE(list->getTemplateNode()->isVisibleIgnoringParent());
    EXPECT_EQ(list->getDefaultColumns(), 3);
    // Unlike its bound source, the copy has a view element again, which its own relayout then
    // consumes.
    ASSERT_NE(list->getViewElement(), nullptr);

    list->relayoutRecursive();
    ASSERT_NE(list->getListScrollView(), nullptr);
    EXPECT_EQ(list->createItemsByCount(5), 1);
    EXPECT_EQ(list->getItemCount(), 5);
    // Five items in the copy leave the source at 4, so the two share no item storage.
    EXPECT_EQ(scene.list->getItemCount(), 4);
}

// The grid each operation leaves, and the items it makes.
struct GridCase {
    const char* what;
    const char* fixture;
    std::int32_t startCount; // items made by createItemsByCount first
    // What is done after the first creation; ByCount does nothing more and checks that creation
    // itself.
    enum { ByCount, Add, Delete } operation;
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t items;
};

TEST(List, GridRules)
{
    // With 3 default columns, the grid is min(count, 3) columns wide and has count / 3 rows,
    // rounded up. Adding to 3 items gives 4, so 3 columns and 2 rows; deleting from 3 gives 2, so
    // the grid narrows to 2 columns and 1 row. Without default columns no items are made, yet the
    // grid still reports 2 rows.
    const std::vector<GridCase> cases = {
        {"5 by count over 3 columns", "gui/lists/list_grid.gut", 5, GridCase::ByCount, 3, 2, 5},
        {"2 by count, fewer than the columns", "gui/lists/list_grid.gut", 2, GridCase::ByCount, 2, 1, 2},
        {"by count without default columns", "gui/lists/list_nocolumns.gut", 5, GridCase::ByCount, 0, 2, 0},
        {"add to 1 of 3 columns", "gui/lists/list_grid.gut", 1, GridCase::Add, 2, 1, 2},
        {"add to 3 of 3 columns", "gui/lists/list_grid.gut", 3, GridCase::Add, 3, 2, 4},
        {"delete from 4", "gui/lists/list_grid.gut", 4, GridCase::Delete, 3, 1, 3},
        {"delete from 3", "gui/lists/list_grid.gut", 3, GridCase::Delete, 2, 1, 2},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        ListScene scene(c.fixture);
        ListRecorder recorder;
        scene.list->addBehavior(&recorder);
        scene.list->createItemsByCount(c.startCount);
        if (c.operation == GridCase::Add) {
            EXPECT_EQ(scene.list->addItem(-1), c.startCount);
            EXPECT_EQ(recorder.events.back(), "added " + std::to_string(c.startCount));
        } else if (c.operation == GridCase::Delete) {
            EXPECT_EQ(scene.list->deleteItem(0), 0);
            EXPECT_EQ(recorder.events.back(), "deleted 0");
        }
        // No case expects -1, so a getGrid that left either value unwritten would fail.
        std::int32_t columns = -1;
        std::int32_t rows = -1;
        scene.list->getGrid(columns, rows);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(scene.list->getItemCount(), c.items);
    }
}

TEST(List, CreationResetsCursorAndTellsMonitors)
{
    ListScene scene;
    scene.list->createItemsByCount(6);
    scene.list->setCursorIndex(4);
    scene.monitor->events.clear();
    scene.list->createItemsByCount(3);
    EXPECT_EQ(scene.list->getCursorIndex(), 0);
    // The old cursor, 4, would lie outside the 3 new items. The change is reported as coming from
    // -1, not from 4, so the cursor is cleared before it is put on item 0.
    EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"cursor -1>0"}));

    // Every item listens to the list; a refused index changes nothing.
    for (std::int32_t i = 0; i < 3; ++i) {
        // The list is the behavior of its items, which is how an item's click reaches it.
        EXPECT_EQ(scene.item(i).getBehavior(), scene.list.get());
    }
    // Valid indices are 0 to 2 here; 7 gives a negative result and the count stays at 3.
    EXPECT_LT(scene.list->deleteItem(7), 0);
    EXPECT_EQ(scene.list->getItemCount(), 3);
}

TEST(List, ClickOutsideAreaPlaysButTellsNobody)
{
    ListScene scene;
    ListRecorder recorder;
    scene.list->addBehavior(&recorder);
    scene.list->createItemsByCount(6);
    scene.frame(0.0f);
    // Drops what the monitor heard during set-up, so that the exact comparison below sees the
    // clicks alone.
    scene.monitor->events.clear();

    // The behavior is told the item index and the monitor the coordinates. The click at x 150
    // reaches both, while the one at x 450 reaches neither, although it names an existing item.
    scene.list->onItemClicked(&scene.item(1), 150, 20);
    scene.list->onItemClicked(&scene.item(2), 450, 20);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"clicked 1"}));
    EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"clicked 150,20"}));
}

} // namespace list_test
} // namespace
