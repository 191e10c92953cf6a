// The list scroll view: making items from a template on a grid and in a
// line, inserting and deleting them, items against the frame, paging by
// code and by drag, the paging auto-scroll and the bars' page clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "ListSceneSupport.h"
#include "ScrollSceneSupport.h"
#include "../../../tvngui/src/component/IGuiListItemBehavior.h"

namespace dravel::test {
namespace listview {

using lists::ListViewScene;
using tvn::gui::GuiNode;
using tvn::gui::ListItemComponentNode;
using tvn::gui::ListMargins;

constexpr ListMargins kListViewMargins{4, 2, 6, 8};

// A child of the template that counts how many of its clones die: an item
// destroyed takes its copy with it.
class ListViewProbe : public GuiNode {
public:
    explicit ListViewProbe(int& deaths, GuiNode* parent = nullptr) : GuiNode(nullptr, parent), deaths_(deaths) {}
    ~ListViewProbe() override { ++deaths_; }
    GuiNode* clone(GuiNode* parent) const override { return new ListViewProbe(deaths_, parent); }

private:
    int& deaths_;
};

TEST(ListScrollView, GridPlacement)
{
    ListViewScene scene(100.0f, 50.0f, 10.0f, 20.0f);
    ASSERT_NE(scene.view, nullptr);
    auto& view = *scene.view;
    ASSERT_EQ(view.createItems(scene.itemTemplate.get(), kListViewMargins, 3, 2, 0, false), 1);
    ASSERT_EQ(view.getItemCount(), 6);
    const ListItemComponentNode& fifth = scene.item(4);
    EXPECT_FLOAT_EQ(fifth.getPosition()[0], 124.0f);
    EXPECT_FLOAT_EQ(fifth.getPosition()[1], 82.0f);
    EXPECT_EQ(fifth.getColumn(), 1);
    EXPECT_EQ(fifth.getRow(), 1);
    EXPECT_EQ(fifth.getIndex(), 4);
    EXPECT_EQ(fifth.getParent(), view.getViewNode());
    EXPECT_EQ(view.getViewNode()->getLastChild(), &scene.item(5)) << "grid items are attached at once";

    view.deleteAllItems();
    ASSERT_EQ(view.createItems(scene.itemTemplate.get(), kListViewMargins, 3, 2, 4, false), 1);
    EXPECT_EQ(view.getItemCount(), 4) << "a full first row and one item of the second";
    EXPECT_EQ(scene.item(3).getRow(), 1);

    // Each bad delete has its own warning and changes nothing.
    CapturingSink log;
    EXPECT_EQ(view.deleteItem(kListViewMargins, 3, 2, -1, false), -1);
    EXPECT_TRUE(log.contains("ListScrollViewComponentNode::deleteItem index指定がおかしい"));
    EXPECT_EQ(view.deleteItem(kListViewMargins, 3, 2, 4, false), -1);
    EXPECT_TRUE(log.contains("ListScrollViewComponentNode::deleteItem index指定がアイテム数を超えている"));
    EXPECT_EQ(view.getItemCount(), 4);
    view.deleteAllItems();
    EXPECT_EQ(view.deleteItem(kListViewMargins, 3, 2, 0, false), -1);
    EXPECT_TRUE(log.contains("ListScrollViewComponentNode::deleteItem アイテムがないのに消そうとしている"));
    EXPECT_EQ(log.entries().size(), 3u);
    for (const CapturingSink::Entry& entry : log.entries()) {
        EXPECT_EQ(entry.level, orlet::OlLogLevel::Warn) << entry.text;
    }
}

// No template (or one that is no list item) and no rows.
TEST(ListScrollView, CreateWithoutTemplateOrRows)
{
    ListViewScene scene;
    auto& view = *scene.view;
    CapturingSink log;
    EXPECT_EQ(view.createItems(nullptr, kListViewMargins, 3, 2, 0, false), -1);
    GuiNode plain;
    EXPECT_EQ(view.createItems(&plain, false), nullptr);
    EXPECT_EQ(view.addItem(&plain, kListViewMargins, 3, 1, -1, false, nullptr), -1);
    EXPECT_EQ(log.texts().size(), 3u);
    EXPECT_TRUE(log.contains("ListScrollViewComponentNode::createItems リスト項目が存在しない"));
    EXPECT_TRUE(log.contains("ListScrollViewComponentNode::addItem リスト項目が存在しない"));
    EXPECT_EQ(view.createItems(scene.itemTemplate.get(), kListViewMargins, 3, 0, 0, false), 1);
    EXPECT_EQ(view.getItemCount(), 0);
    EXPECT_EQ(view.getViewNode()->getFirstChild(), nullptr);
}

class ListViewItemListener : public tvn::gui::IGuiListItemBehavior {};

TEST(ListScrollView, AddItemInsertsAndPlacesAll)
{
    ListViewScene scene(100.0f, 50.0f, 10.0f, 20.0f);
    auto& view = *scene.view;
    ListViewItemListener listener;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(view.addItem(scene.itemTemplate.get(), kListViewMargins, 2, 2, -1, false, &listener), i);
    }
    ListItemComponentNode* formerFirst = &scene.item(0);
    ASSERT_EQ(view.addItem(scene.itemTemplate.get(), kListViewMargins, 2, 2, 0, false, &listener), 0);
    ASSERT_EQ(view.getItemCount(), 4);
    EXPECT_EQ(&scene.item(1), formerFirst);
    EXPECT_EQ(scene.item(0).getBehavior(), &listener);
    // Grid order again: the newcomer takes the first cell, the others move
    // on by one.
    const float cells[4][2] = {{14, 22}, {124, 22}, {14, 82}, {124, 82}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(scene.item(i).getPosition()[0], cells[i][0]) << i;
        EXPECT_FLOAT_EQ(scene.item(i).getPosition()[1], cells[i][1]) << i;
        EXPECT_EQ(scene.item(i).getIndex(), i);
    }
}

// A deleted item is destroyed; the rest are placed again from where the
// grid stood (not shifted by the margins); the last delete empties the view.
TEST(ListScrollView, DeleteItemDestroysAndPlacesTheRest)
{
    int deaths = 0; // outlives the scene, whose template clones count into it when they die
    ListViewScene scene(100.0f, 50.0f, 10.0f, 20.0f);
    auto& view = *scene.view;
    scene.itemTemplate->appendChild(new ListViewProbe(deaths, scene.itemTemplate.get()), true);
    ASSERT_EQ(view.createItems(scene.itemTemplate.get(), kListViewMargins, 2, 1, 0, false), 1);
    GuiNode* decoration = new GuiNode(scene.widget.get(), view.getViewNode());
    view.getViewNode()->appendChild(decoration, true);

    EXPECT_EQ(view.deleteItem(kListViewMargins, 2, 1, 0, false), 0);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(view.getItemCount(), 1);
    EXPECT_FLOAT_EQ(scene.item(0).getPosition()[0], 14.0f);
    EXPECT_FLOAT_EQ(scene.item(0).getPosition()[1], 22.0f);
    EXPECT_EQ(scene.item(0).getColumn(), 0);

    EXPECT_EQ(view.deleteItem(kListViewMargins, 2, 1, 0, false), 0);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(view.getViewNode()->getFirstChild(), nullptr);
}

// The log's form: lines stacked under the last one, attached one by one.
TEST(ListScrollView, SingleLineFormStacksAndWaitsForAttach)
{
    ListViewScene scene(200.0f, 20.0f, 0.0f, 5.0f);
    auto& view = *scene.view;
    const float expected[3] = {5.0f, 30.0f, 55.0f};
    for (int i = 0; i < 3; ++i) {
        ListItemComponentNode* line = view.createItems(scene.itemTemplate.get(), false);
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->getPosition()[1], expected[i]);
        EXPECT_EQ(line->getRow(), i);
    }
    GuiNode& holder = *view.getViewNode();
    EXPECT_EQ(holder.getFirstChild(), nullptr);
    view.attachItem(1);
    view.attachItem(3);
    EXPECT_EQ(holder.getFirstChild(), &scene.item(1));
    EXPECT_EQ(holder.getLastChild(), &scene.item(1));
    // Lines 0 and 2, never attached, go with the list scroll view.
}

TEST(ListScrollView, VisibleAndFittingItems)
{
    ListViewScene scene;
    scene.makeGrid(20, 1);
    auto& view = *scene.view;
    EXPECT_EQ(view.findFirstVisibleItem(), 0);
    EXPECT_EQ(view.countFittingItems(), 2) << "items at 100 and 200; 300 is outside";
    view.setScrollPosition(-150.0f, 0.0f);
    EXPECT_EQ(view.findFirstVisibleItem(), 2) << "item 1 stands at frame x -50";
    view.setFrameWidth(100.0f);
    EXPECT_EQ(view.countFittingItems(), 0);
    EXPECT_FLOAT_EQ(view.getCollisionNode()->getSize()[0], 100.0f);
}

TEST(ListScrollView, PageForwardBack)
{
    ListViewScene scene;
    scene.makeGrid(20, 1);
    auto& view = *scene.view;
    ASSERT_TRUE(view.isHorizontal());
    view.setScrollPosition(-1000.0f, 0.0f);
    EXPECT_TRUE(view.pageForward(-1));
    EXPECT_FLOAT_EQ(scene.scrollX(), -1300.0f);
    view.setScrollPosition(-1000.0f, 0.0f);
    EXPECT_TRUE(view.pageBack(0));
    EXPECT_FLOAT_EQ(scene.scrollX(), -700.0f);
    // Limits: nothing beyond item 12 lies outside the frame from -1000.
    view.setScrollPosition(-1000.0f, 0.0f);
    EXPECT_FALSE(view.pageForward(12));
    EXPECT_FALSE(view.pageBack(11)) << "floor past the first visible item";
    EXPECT_FLOAT_EQ(scene.scrollX(), -1000.0f);

    // Paging mode: a drag of 250 moves the view one item, and the monitors
    // hear the move it made.
    auto monitor = std::make_shared<scroll::ScrollMonitor>();
    scene.manager->addMonitor(monitor);
    view.setListFlag(true);
    scene.press(150, 50);
    scene.drag(-25, 0, 10);
    EXPECT_FLOAT_EQ(scene.scrollX(), -1100.0f);
    float heard = 0.0f;
    for (const auto& move : monitor->moves) {
        heard += move[0];
    }
    EXPECT_FLOAT_EQ(heard, -100.0f);
}

// Brought in by as little as it takes, along the scrolling axis.
TEST(ListScrollView, ScrollItemIntoView)
{
    ListViewScene scene;
    scene.makeGrid(1, 10);
    auto& view = *scene.view;
    ASSERT_TRUE(view.isVertical());
    struct Case {
        float from;
        int item;
        float to;
    };
    const Case cases[] = {
        {0.0f, 5, -200.0f},   // below: its bottom to the frame's bottom
        {-200.0f, 1, -50.0f}, // above: its top to the frame's top
        {-200.0f, 4, -200.0f} // inside: no move
    };
    for (const Case& c : cases) {
        view.setScrollPosition(0.0f, c.from);
        view.scrollItemIntoView(lists::kFrameWidth, lists::kFrameHeight, scene.item(c.item).getNodeInterface());
        EXPECT_FLOAT_EQ(scene.scrollY(), c.to) << "item " << c.item;
    }
    view.scrollItemIntoView(lists::kFrameWidth, 40.0f, scene.item(1).getNodeInterface());
    EXPECT_FLOAT_EQ(scene.scrollY(), -200.0f) << "a frame no taller than the item";
}

// pageScroll's auto-scroll switches the items and the view off with flag
// 0x10 while it runs and names the page reached when it ends.
TEST(ListScrollView, PagingAutoScrollFlagsAndPage)
{
    ListViewScene scene;
    scene.makeGrid(20, 1);
    auto& view = *scene.view;
    view.pageScroll(false);
    scene.run(1.0f);
    EXPECT_FLOAT_EQ(scene.scrollX(), 0.0f) << "without the list flag nothing pages";

    view.setListFlag(true);
    view.pageScroll(false);
    scene.frame();
    EXPECT_TRUE(view.isAutoScrolling());
    EXPECT_NE(scene.item(3).getFlags() & 0x10, 0);
    EXPECT_NE(view.getFlags() & 0x10, 0);
    EXPECT_FALSE(view.isEnabled());
    scene.run(1.0f);
    EXPECT_FLOAT_EQ(scene.scrollX(), -100.0f);
    EXPECT_EQ(scene.item(3).getFlags() & 0x10, 0);
    EXPECT_EQ(view.getFlags() & 0x10, 0);
    ASSERT_EQ(scene.pages.pages.size(), 1u);
    EXPECT_EQ(scene.pages.pages[0], 1);

    // An item 0 without width gives no page.
    scene.item(0).setSize(0.0f, 50.0f);
    view.pageScroll(false);
    scene.run(1.0f);
    ASSERT_EQ(scene.pages.pages.size(), 2u);
    EXPECT_EQ(scene.pages.pages[1], -1);
}

// A click on a bar's track pages by the view's design height, clamped.
TEST(ListScrollView, ScrollbarPageByDesignSize)
{
    ListViewScene scene;
    scene.makeGrid(1, 10);
    auto& view = *scene.view;
    view.setScrollPosition(0.0f, -300.0f);
    view.onScrollbarPage(view.getVerticalBar(), true);
    EXPECT_FLOAT_EQ(scene.scrollY(), -200.0f);
    view.onScrollbarPage(view.getVerticalBar(), false);
    EXPECT_FLOAT_EQ(scene.scrollY(), -300.0f);
    view.setScrollPosition(0.0f, -50.0f);
    view.onScrollbarPage(view.getVerticalBar(), true);
    EXPECT_FLOAT_EQ(scene.scrollY(), 0.0f);
    view.setEnabled(false);
    view.onScrollbarPage(view.getVerticalBar(), false);
    EXPECT_FLOAT_EQ(scene.scrollY(), 0.0f) << "a disabled list scroll view ignores its bars";
}

// Input registration going off (its menu stops taking input) stops a
// running inertia.
TEST(ListScrollView, InputRegistrationOffStopsInertia)
{
    using tvn::gui::ScrollviewComponentNode;
    ListViewScene scene;
    scene.makeGrid(20, 1);
    auto& view = *scene.view;
    view.setScrollPosition(-1000.0f, 0.0f);
    scene.press(250, 50);
    scene.drag(-40, 0, 3);
    scene.lift();
    ASSERT_EQ(view.getMotionState(), ScrollviewComponentNode::kMotionInertia);
    view.disableInputRegistration();
    EXPECT_EQ(view.getMotionState(), ScrollviewComponentNode::kMotionIdle);
    EXPECT_EQ(view.getFlickSpeed(), 0.0f);
}

} // namespace listview
} // namespace dravel::test
