#pragma once
// Lists for tests. A list scroll view made the way lists and logs make it:
// from a view element (gui/lists/view_frame: a 300 x 100 frame over a view
// designed 300 x 100, both bars and a touch surface "hit"), bound by one
// relayout, with a plain item template; a driver for frames and a finger on
// the touch surface; and a recorder of the pages a paging scroll reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "SceneFinger.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiMonitor.h"
#include "../../../tvngui/src/component/ListComponentNode.h"
#include "../../../tvngui/src/component/IGuiScrollviewBehavior.h"
#include "../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../tvngui/src/component/ListScrollViewComponentNode.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"

namespace dravel::test::lists {

inline constexpr float kFrameWidth = 300.0f;
inline constexpr float kFrameHeight = 100.0f;

// The pages a paging scroll reports: the item's index, or −1 for none.
class PageRecorder : public tvn::gui::IGuiScrollviewBehavior {
public:
    void onPageChanged(tvn::gui::IGuiScrollviewComponent* /*node*/, tvn::gui::IGuiNode* item) override
    {
        tvn::gui::GuiNode* node = item != nullptr ? item->getNode() : nullptr;
        tvn::gui::ListItemComponentNode* listItem = node != nullptr ? node->asListItemComponent() : nullptr;
        pages.push_back(listItem != nullptr ? listItem->getIndex() : -1);
    }
    std::vector<std::int32_t> pages;
};

// A list scroll view bound from the view element, and an item template of
// `itemWidth` x `itemHeight` at (x, y) that is no child of it (as a list
// detaches its template).
struct ListViewScene : ComponentScene {
    static constexpr float kStep = 1.0f / 60.0f;

    std::unique_ptr<tvn::gui::ScrollviewComponentNode> source;
    std::unique_ptr<tvn::gui::ListScrollViewComponentNode> view;
    std::unique_ptr<tvn::gui::ListItemComponentNode> itemTemplate;
    PageRecorder pages;

    explicit ListViewScene(float itemWidth = 100.0f, float itemHeight = 50.0f, float x = 0.0f, float y = 0.0f)
    {
        source = make("ScrollviewComponentNode", readFixture("gui/lists/view_frame.gut"),
                      &tvn::gui::GuiNode::asScrollviewComponent);
        if (source != nullptr) {
            view = std::make_unique<tvn::gui::ListScrollViewComponentNode>(widget.get(), nullptr, *source);
            view->relayoutRecursive();
            view->addBehavior(&pages);
            finger_ = std::make_unique<SceneFinger>(*view->getCollisionNode());
        }
        itemTemplate = std::make_unique<tvn::gui::ListItemComponentNode>(widget.get(), nullptr);
        itemTemplate->setPosition(x, y);
        itemTemplate->setSize(itemWidth, itemHeight);
    }

    // `columns` x `rows` items without margins, the view fitted to them
    // and the axes worked out again.
    void makeGrid(std::int32_t columns, std::int32_t rows)
    {
        ASSERT_EQ(view->createItems(itemTemplate.get(), {}, columns, rows, 0, false), 1);
        view->fitViewToItems();
        view->updateAxes();
    }

    tvn::gui::ListItemComponentNode& item(std::int32_t index) { return *view->getItem(index); }
    float scrollX()
    {
        float x = 0.0f;
        float y = 0.0f;
        view->getScrollPosition(x, y);
        return x;
    }
    float scrollY()
    {
        float x = 0.0f;
        float y = 0.0f;
        view->getScrollPosition(x, y);
        return y;
    }

    // --- Frames and a finger on the touch surface ---------------------------
    // A stroke moves the view in the motion step of the frame after the one
    // that found it (SceneFinger).
    void frame(float dt = kStep)
    {
        finger_->beginFrame(dt);
        view->preUpdateRecursive(dt, true);
        view->updateRecursive(dt, true);
        manager->getTouchManager()->endFrame();
    }
    void run(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= kStep) {
            frame(left < kStep ? left : kStep);
        }
    }
    void press(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
        finger_->press(x, y);
        frame();
    }
    void drag(std::int32_t dx, std::int32_t dy, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            x_ += dx;
            y_ += dy;
            finger_->moveTo(x_, y_);
            frame();
        }
    }

    // Lifted where it is, one step after the last move.
    void lift() { finger_->lift(x_, y_); }

private:
    std::unique_ptr<SceneFinger> finger_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// --- Lists ------------------------------------------------------------------

// What a list tells one listener, in order, as short lines ("moved 4",
// "clicked 2", "entry-finished"). `rewriteColumn` / `rewriteRow`, when set,
// are written into a navigation's column and row.
class ListRecorder : public tvn::gui::IGuiListBehavior {
public:
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override
    {
        events.push_back("clicked " + std::to_string(item->getIndex()));
    }
    void onCursorMoved(tvn::gui::GuiNode* /*event*/, std::int32_t index) override
    {
        events.push_back("moved " + std::to_string(index));
    }
    void onItemAdded(tvn::gui::IGuiListComponent* /*list*/, std::int32_t index,
                     tvn::gui::IGuiListItemComponent* /*item*/) override
    {
        events.push_back("added " + std::to_string(index));
    }
    void onItemDeleted(tvn::gui::IGuiListComponent* /*list*/, std::int32_t index) override
    {
        events.push_back("deleted " + std::to_string(index));
    }
    void onEntryFinished(tvn::gui::ListComponentNode* /*list*/) override { events.push_back("entry-finished"); }
    void onItemLongPressed(tvn::gui::ListItemComponentNode* item) override
    {
        events.push_back("long " + std::to_string(item->getIndex()));
    }
    void onCursorCancel(tvn::gui::GuiNode* /*event*/, std::int32_t index) override
    {
        events.push_back("cancel " + std::to_string(index));
    }
    void onListInput(tvn::gui::GuiNode* /*event*/, std::uint32_t /*repeat*/, bool& handled) override
    {
        handled = takeListInput;
    }
    void onCursorItemInput(tvn::gui::GuiNode* /*event*/, std::int32_t index, std::uint32_t /*pressed*/,
                           bool& handled) override
    {
        events.push_back("item-input " + std::to_string(index));
        handled = takeItemInput;
    }
    // What onListInput and onCursorItemInput answer.
    bool takeListInput = false;
    bool takeItemInput = false;
    std::vector<std::string> events;
};

// What a list tells the manager's monitors. A vertical (horizontal) edge
// is answered with `edgeRow` (`edgeColumn`) when that is 0 or more.
class ListMonitor : public tvn::gui::IGuiMonitor {
public:
    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onListItemClicked(tvn::gui::IGuiListComponent* /*list*/, tvn::gui::IGuiNode* /*item*/, std::int32_t x,
                           std::int32_t y) override
    {
        events.push_back("clicked " + std::to_string(x) + "," + std::to_string(y));
    }
    void onListHorizontalEdge(tvn::gui::IGuiListComponent* /*list*/, std::int32_t column,
                              std::int32_t& newColumn) override
    {
        events.push_back("column-edge " + std::to_string(column) + " " + std::to_string(newColumn));
        if (edgeColumn >= 0) {
            newColumn = edgeColumn;
        }
    }
    void onListVerticalEdge(tvn::gui::IGuiListComponent* /*list*/, std::int32_t row, std::int32_t& newRow) override
    {
        events.push_back("row-edge " + std::to_string(row) + " " + std::to_string(newRow));
        if (edgeRow >= 0) {
            newRow = edgeRow;
        }
    }
    void onListCursorMoved(tvn::gui::IGuiListComponent* /*list*/, std::int32_t oldIndex, std::int32_t newIndex) override
    {
        events.push_back("cursor " + std::to_string(oldIndex) + ">" + std::to_string(newIndex));
    }
    std::int32_t edgeColumn = -1;
    std::int32_t edgeRow = -1;
    std::vector<std::string> events;
};

// A list loaded from `fixture` (gui/lists/list_*.gut) and bound by its first
// relayout, with a monitor on the manager, the pad input focus and input
// list 2 joined with `inputMode`.
struct ListScene : ComponentScene {
    static constexpr float kStep = 1.0f / 60.0f;

    std::unique_ptr<tvn::gui::ListComponentNode> list;
    std::shared_ptr<ListMonitor> monitor = std::make_shared<ListMonitor>();

    explicit ListScene(const char* fixture = "gui/lists/list_grid.gut", std::uint32_t inputMode = 0)
    {
        manager->addMonitor(monitor);
        list = make("ListComponentNode", readFixture(fixture), &tvn::gui::GuiNode::asListComponent);
        if (list != nullptr) {
            list->relayoutRecursive();
            list->enableInput(inputMode);
            list->setInputFocus(true);
        }
    }

    // One frame of the passes a widget runs: timelines, pre-update, update.
    void frame(float dt = kStep)
    {
        list->advanceTimeLineRecursive(dt, true);
        list->preUpdateRecursive(dt, true);
        list->updateRecursive(dt, true);
    }
    // The pad words of one frame (held, newly pressed, repeated) to the
    // list's input handler; true when it consumed them.
    bool input(std::uint32_t trigger, std::uint32_t repeat)
    {
        bool handled = false;
        list->getInputHandler()->handleInput(list.get(), trigger | repeat, trigger, repeat, 0, handled);
        return handled;
    }
    bool press(std::uint32_t key) { return input(key, key); }
    std::uint32_t downKey() const { return manager->getDownInputMask(false, true, false); }
    std::uint32_t upKey() const { return manager->getUpInputMask(false, true, false); }
    std::uint32_t rightKey() const { return manager->getRightInputMask(false, true, false); }
    std::uint32_t leftKey() const { return manager->getLeftInputMask(false, true, false); }
    tvn::gui::ListItemComponentNode& item(std::int32_t index) { return *list->getListScrollView()->getItem(index); }
};

} // namespace dravel::test::lists
