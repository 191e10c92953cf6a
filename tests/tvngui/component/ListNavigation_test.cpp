// A list's pad cursor: the walk over the grid, the edges offered to the
// monitors, wrapping, the cursor limit, who hears of a move, and paging.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ListSceneSupport.h"

namespace {
namespace list_navigation_test {

using dravel::test::lists::ListRecorder;
using dravel::test::lists::ListScene;
using tvn::gui::ListComponentNode;

// 8 items on 3 columns: rows 0 and 1 full, row 2 holds items 6 and 7.
struct GridScene : ListScene {
    // The mode goes to ListScene, which passes it to enableInput, so a test picks wrap, cancel or
    // long press here. The recorder joins after createItems, so nothing told during creation
    // reaches it.
    explicit GridScene(std::uint32_t mode = 0) : ListScene("gui/lists/list_grid.gut", mode)
    {
        list->createItems(3, 3, 8);
        list->addBehavior(&recorder);
        // New items show at their first update.
        frame(0.0f);
        // The monitor was attached before the list was loaded, so its log is emptied here; the
        // tests compare it as a whole.
        monitor->events.clear();
    }
    ListRecorder recorder;
};

TEST(ListNavigation, EdgeAsksMonitor)
{
    {
        SCOPED_TRACE("down from a cell missing in the last row goes to the last item");
        GridScene scene;
        // Item 5 is row 1, column 2. The cell below would be index 8, but the items end at 7, so
        // the cursor lands there and the press counts as consumed.
        scene.list->setCursorIndex(5);
        EXPECT_TRUE(scene.press(scene.downKey()));
        EXPECT_EQ(scene.list->getCursorIndex(), 7);
    }
    {
        SCOPED_TRACE("down on the last row without wrap asks the monitors and stays");
        GridScene scene;
        scene.list->setCursorIndex(7);
        EXPECT_FALSE(scene.press(scene.downKey()));
        EXPECT_EQ(scene.list->getCursorIndex(), 7);
        // The first number is the row asked for, the second the row offered as the answer.
        // ListMonitor leaves that at 2 while edgeRow is negative, so the cursor stays. Placing the
        // cursor by setCursorIndex shows in neither log.
        EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"row-edge 3 2"}));
        EXPECT_TRUE(scene.recorder.events.empty());
    }
    {
        SCOPED_TRACE("a monitor that gives another row moves the cursor there");
        GridScene scene;
        // The answer replaces the row while the column is kept: item 7 is in column 1, so row 1
        // gives 1 * 3 + 1 = 4.
        scene.monitor->edgeRow = 1;
        scene.list->setCursorIndex(7);
        EXPECT_TRUE(scene.press(scene.downKey()));
        EXPECT_EQ(scene.list->getCursorIndex(), 4);
    }
    {
        SCOPED_TRACE("with wrap a fresh press reaches the first row; a repeat alone asks the monitors");
        GridScene scene(ListComponentNode::kInputWrap);
        scene.list->setCursorIndex(7);
        // A trigger word of 0 with the key in the repeat word stands for a key held down. It stops
        // at the edge even in wrap mode.
        EXPECT_FALSE(scene.input(0, scene.downKey()));
        EXPECT_EQ(scene.list->getCursorIndex(), 7);
        EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"row-edge 3 2"}));
        EXPECT_TRUE(scene.press(scene.downKey()));
        // Wrapping keeps the column: from row 2, column 1 to row 0, column 1.
        EXPECT_EQ(scene.list->getCursorIndex(), 1);
    }
    {
        SCOPED_TRACE("the cursor limit");
        GridScene scene;
        // A limit beyond the items is cut to the last index, 7.
        scene.list->setCursorLimit(100);
        EXPECT_EQ(scene.list->getCursorLimit(), 7);
        scene.list->setCursorLimit(3);
        scene.list->setCursorIndex(1);
        EXPECT_FALSE(scene.press(scene.downKey())) << "4 is beyond the limit";
        EXPECT_EQ(scene.list->getCursorIndex(), 1);
        EXPECT_TRUE(scene.press(scene.leftKey()));
        EXPECT_EQ(scene.list->getCursorIndex(), 0);
    }
    {
        SCOPED_TRACE("one behaviour: one onCursorMoved and one monitor notification per move");
        GridScene scene;
        EXPECT_TRUE(scene.press(scene.rightKey()));
        EXPECT_EQ(scene.recorder.events, (std::vector<std::string>{"moved 1"}));
        EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"cursor 0>1"}));
    }
}

// Moves on the 8-item grid: start, key, where the cursor ends.
struct MoveCase {
    std::int32_t start;
    const char* key;
    std::int32_t expected;
};

TEST(ListNavigation, WalksOverTheGrid)
{
    // The grid has no wrap and no monitor answer, so moves off it leave the cursor in place. From
    // 7, right would need index 8, which does not exist; from 4, down is 4 + 3 = 7.
    const std::vector<MoveCase> cases = {
        {4, "down", 7}, {4, "up", 1},   {4, "left", 3},  {4, "right", 5}, {1, "up", 1},
        {2, "up", 2},   {3, "left", 3}, {5, "right", 5}, {7, "right", 7}, {6, "left", 6},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.key);
        // A new scene per case keeps the cursor and the logs of one move out of the next.
        GridScene scene;
        scene.list->setCursorIndex(c.start);
        const std::string key = c.key;
        // Any name other than down, up or left is taken as right, so a misspelt key in the table
        // would not be noticed here.
        const std::uint32_t bits = key == "down"   ? scene.downKey()
                                   : key == "up"   ? scene.upKey()
                                   : key == "left" ? scene.leftKey()
                                                   : scene.rightKey();
        // Sent as a repeat without a trigger: plain steps work for a held key too. The result is
        // not checked, as some cases move and others stay.
        scene.input(0, bits);
        EXPECT_EQ(scene.list->getCursorIndex(), c.expected);
    }
}

TEST(ListNavigation, SidewaysEdgeAsksMonitor)
{
    GridScene scene;
    scene.list->setCursorIndex(3);
    scene.input(0, scene.leftKey());
    // Item 3 is row 1, column 0, so left asks for column -1 and is offered 0, which leaves the
    // cursor at 3 for the second press.
    EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"column-edge -1 0"}));
    scene.monitor->edgeColumn = 2;
    scene.input(0, scene.leftKey());
    // The row is kept and the column replaced: 1 * 3 + 2 = 5.
    EXPECT_EQ(scene.list->getCursorIndex(), 5);
}

TEST(ListNavigation, MonitorsHearEachEventOnce)
{
    // The monitor must hear the same two events with no listener and with two, so its
    // notifications cannot depend on how many behaviours are attached.
    for (int behaviours : {0, 2}) {
        SCOPED_TRACE(std::to_string(behaviours) + " behaviours");
        // A plain ListScene, since GridScene would attach a recorder of its own and spoil the
        // count of 0.
        ListScene scene;
        scene.list->createItems(3, 3, 8);
        ListRecorder first;
        ListRecorder second;
        if (behaviours == 2) {
            scene.list->addBehavior(&first);
            scene.list->addBehavior(&second);
        }
        scene.frame(0.0f);
        scene.monitor->events.clear();
        scene.press(scene.rightKey());
        scene.list->onItemClicked(&scene.item(1), 150, 20);
        EXPECT_EQ(scene.monitor->events, (std::vector<std::string>{"cursor 0>1", "clicked 150,20"}));
        if (behaviours == 2) {
            EXPECT_EQ(first.events, (std::vector<std::string>{"moved 1", "clicked 1"}));
            EXPECT_EQ(second.events, first.events);
        }
    }
}

TEST(ListNavigation, NoColumnsNoNavigation)
{
    // DefaultXNum 0 from a layout: items added one by one keep 0 columns.
    ListScene scene("gui/lists/list_nocolumns.gut");
    for (int i = 0; i < 3; ++i) {
        scene.list->addItem(-1);
    }
    // Starting from -1 shows that the 0 checked below was written by getGrid.
    std::int32_t columns = -1;
    std::int32_t rows = -1;
    scene.list->getGrid(columns, rows);
    ASSERT_EQ(columns, 0);
    ASSERT_EQ(scene.list->getItemCount(), 3);
    for (std::uint32_t key : {scene.downKey(), scene.upKey(), scene.leftKey(), scene.rightKey()}) {
        EXPECT_FALSE(scene.press(key));
    }
    EXPECT_EQ(scene.list->getCursorIndex(), 0);
}

TEST(ListNavigation, DecideClicksCursorItem)
{
    // Keep layout lays the new items out, so they listen to their hit areas.
    ListScene scene;
    ListRecorder recorder;
    scene.list->addBehavior(&recorder);
    // Set before createItems, because it affects how the new items are laid out.
    scene.list->setKeepLayout(true);
    scene.list->createItems(3, 3, 8);
    scene.frame(0.0f);
    scene.list->setCursorIndex(2);
    EXPECT_TRUE(scene.press(scene.manager->getDecideButtonBit()));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"clicked 2"}));

    // With a decide mask only that mask clicks.
    scene.list->setDecideMask(scene.manager->getCancelButtonBit());
    EXPECT_FALSE(scene.press(scene.manager->getDecideButtonBit()));
    EXPECT_TRUE(scene.press(scene.manager->getCancelButtonBit()));
    // The second click came from the cancel button; the decide press before it added nothing.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"clicked 2", "clicked 2"}));
}

TEST(ListNavigation, InputOptionsInOrder)
{
    using L = ListComponentNode;
    const std::uint32_t mode = L::kInputCancel | L::kInputR3LongPress | L::kInputItemInput | L::kInputNoDecide;
    GridScene scene(mode);
    scene.list->setCursorIndex(4);
    const std::uint32_t cancel = scene.manager->getCancelButtonBit();

    // The item input comes first and, unanswered, lets R3 and cancel act.
    EXPECT_TRUE(scene.press(L::kR3Bit));
    EXPECT_TRUE(scene.press(cancel));
    EXPECT_FALSE(scene.press(scene.manager->getDecideButtonBit())) << "no decide";
    // R3 and cancel each log the item input before their own event. The last entry is the decide
    // press: it is still offered to the item but produces no click.
    EXPECT_EQ(scene.recorder.events,
              (std::vector<std::string>{"item-input 4", "long 4", "item-input 4", "cancel 4", "item-input 4"}));

    // A listener that takes the item input ends it there.
    scene.recorder.events.clear();
    scene.recorder.takeItemInput = true;
    EXPECT_TRUE(scene.press(cancel));
    EXPECT_EQ(scene.recorder.events, (std::vector<std::string>{"item-input 4"}));

    // One that takes the list input ends it before anything else.
    scene.recorder.events.clear();
    // takeItemInput is still set, yet no item-input line appears, which shows that the list input
    // is asked first. Down would otherwise have moved the cursor from 4 to 7.
    scene.recorder.takeListInput = true;
    EXPECT_TRUE(scene.press(scene.downKey()));
    EXPECT_TRUE(scene.recorder.events.empty());
    EXPECT_EQ(scene.list->getCursorIndex(), 4);
}

TEST(ListNavigation, PageDownAndUp)
{
    ListScene scene;
    scene.list->createItems(3, 6, 18);
    scene.frame(0.0f);
    scene.list->setCursorIndex(1);
    EXPECT_TRUE(scene.list->pageDown());
    // Two rows of three columns: 1 + 2 * 3 = 7, in the same column.
    EXPECT_EQ(scene.list->getCursorIndex(), 7) << "two rows further";
    EXPECT_TRUE(scene.list->pageUp());
    EXPECT_EQ(scene.list->getCursorIndex(), 1);

    // At the end, without a limit: the last item.
    scene.list->setScrollPosition(0.0f, -200.0f);
    // Item 13 is in row 4, and two rows further would be 19, past the last index 17.
    scene.list->setCursorIndex(13);
    EXPECT_TRUE(scene.list->pageDown());
    EXPECT_EQ(scene.list->getCursorIndex(), 17);
    // With a limit: the limit.
    scene.list->setCursorLimit(15);
    EXPECT_TRUE(scene.list->pageDown());
    EXPECT_EQ(scene.list->getCursorIndex(), 15);
}

} // namespace list_navigation_test
} // namespace
