#pragma once
// The public face of a list: a grid of items made from a template inside a
// list scroll view, a pad cursor over the grid and a staggered entry
// animation. Item operations do nothing (and answer -1, 0 or null) until the
// list has bound its list scroll view at its first relayout. Beside it
// stands what a list tells the menus that listen to it.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class GuiNode;
class IGuiListComponent;
class IGuiListItemComponent;
class IGuiNode;
class IGuiScrollviewComponent;
class ListComponentNode;
class ListItemComponentNode;

// What a list tells its listeners: its items' touch events (filtered by
// the list's visible area), item set changes, cursor moves and pad input.
// Every operation does nothing by default.
class IGuiListBehavior {
public:
    virtual ~IGuiListBehavior() = default;

    virtual void onItemCreated(ListItemComponentNode* /*item*/) {}
    virtual void onItemClicked(ListItemComponentNode* /*item*/) {}
    virtual void onItemLongPressed(ListItemComponentNode* /*item*/) {}
    virtual void onItemDown(ListItemComponentNode* /*item*/) {}
    virtual void onItemUp(ListItemComponentNode* /*item*/) {}
    virtual void onItemCancel(ListItemComponentNode* /*item*/) {}
    virtual void onItemIn(ListItemComponentNode* /*item*/) {}
    virtual void onItemEnd(ListItemComponentNode* /*item*/) {}
    virtual void onItemOut(ListItemComponentNode* /*item*/) {}
    virtual void onItemOver(ListItemComponentNode* /*item*/) {}
    virtual void onItemLeave(ListItemComponentNode* /*item*/) {}
    virtual void onItemAdded(IGuiListComponent* /*list*/, std::int32_t /*index*/, IGuiListItemComponent* /*item*/) {}
    virtual void onItemDeleted(IGuiListComponent* /*list*/, std::int32_t /*index*/) {}
    // Pad navigation moved the cursor to `index`.
    virtual void onCursorMoved(GuiNode* /*event*/, std::int32_t /*index*/) {}
    // The cancel button while the cursor is on `index`.
    virtual void onCursorCancel(GuiNode* /*event*/, std::int32_t /*index*/) {}
    // Every input with a repeat word; setting `handled` ends the list's input.
    virtual void onListInput(GuiNode* /*event*/, std::uint32_t /*repeat*/, bool& /*handled*/) {}
    // Every pressed word while the cursor is on an item (item input option).
    virtual void onCursorItemInput(GuiNode* /*event*/, std::int32_t /*index*/, std::uint32_t /*pressed*/,
                                   bool& /*handled*/)
    {
    }
    // Before the cursor moves: direction 0 up, 1 down, 2 right, 3 left. The
    // listener may change the column and row the walk starts from, or block
    // the move.
    virtual void onCursorNavigate(GuiNode* /*event*/, std::int32_t /*direction*/, std::int32_t& /*column*/,
                                  std::int32_t& /*row*/, bool& /*blocked*/)
    {
    }
    virtual void onEntryFinished(ListComponentNode* /*list*/) {}
};

// The public face of an item a listener is handed; null for null.
IGuiListItemComponent* listItemFace(ListItemComponentNode* item);

class IGuiListComponent : public virtual GuiInterface {
public:
    // Listeners: each held once, in the order added.
    virtual void addBehavior(IGuiListBehavior* behavior) = 0;
    virtual void removeBehavior(IGuiListBehavior* behavior) = 0;

    // --- Items ------------------------------------------------------------------
    // Replaces every item by `count` items on a columns × rows grid (0 fills
    // the grid); the cursor goes back to 0.
    virtual std::int32_t createItems(std::int32_t columns, std::int32_t rows, std::int32_t count) = 0;
    // The grid from the default columns and rows for `count` items.
    virtual std::int32_t createItemsByCount(std::int32_t count) = 0;
    virtual std::int32_t createItemsGrid(std::int32_t columns, std::int32_t rows) = 0;
    virtual std::int32_t createDefaultItems() = 0;
    // The new (deleted) item's index, or a negative value.
    virtual std::int32_t addItem(std::int32_t index) = 0;
    virtual std::int32_t deleteItem(std::int32_t index) = 0;
    virtual void clearItems() = 0;
    virtual void swapItems(std::int32_t index, std::int32_t otherIndex) = 0;
    virtual std::int32_t getItemCount() = 0;
    // Null when out of range.
    virtual IGuiListItemComponent* getItem(std::int32_t index) = 0;
    // The template every item is made from, null without one.
    virtual IGuiListItemComponent* getItemTemplate() = 0;
    virtual std::int32_t getDefaultColumns() const = 0;
    virtual std::int32_t getDefaultRows() const = 0;
    virtual void getGrid(std::int32_t& columns, std::int32_t& rows) const = 0;
    // Lays the items out for the current grid again.
    virtual void relayoutItems() = 0;
    // Item changes lay the items out again instead of resizing the view.
    virtual void setKeepLayout(bool on) = 0;
    virtual void setItemsCollisionOption(bool on) = 0;

    // --- Scrolling ------------------------------------------------------------------
    // Null until bound.
    virtual IGuiScrollviewComponent* getScrollview() = 0;
    virtual IGuiNode* getScrollviewNode() = 0;
    virtual bool hasScrollbar() = 0;
    virtual void centerItem(std::int32_t index) = 0;
    virtual void scrollToItem(std::int32_t index) = 0;
    virtual void scrollItemIntoView(IGuiNode* item) = 0;
    // Auto-scrolls by one item size.
    virtual void pageScroll(bool forward) = 0;
    virtual void getScrollPosition(float& x, float& y) = 0;
    virtual void setScrollPosition(float x, float y) = 0;
    virtual void setListFlag(bool on) = 0;
    virtual void setPartsEnabled(bool on) = 0;
    virtual void setWheelEnabled(bool on) = 0;
    virtual void setResetButtonEnabled(bool on) = 0;
    virtual bool isOperating() = 0;
    // The list's size as n item widths (heights), the other side kept.
    virtual void setVisibleColumns(std::int32_t n) = 0;
    virtual void setVisibleRows(std::int32_t n) = 0;
    // The list and its list scroll view.
    virtual void setListSize(float width, float height) = 0;

    // --- Cursor ----------------------------------------------------------------------
    virtual std::int32_t getCursorIndex() const = 0;
    // Unchecked.
    virtual void setCursorIndex(std::int32_t index) = 0;
    // Null when the cursor is on no item.
    virtual IGuiListItemComponent* getCursorItem() = 0;
    // The highest index the cursor may take; -1 for none. A limit beyond the
    // items is lowered to the last item.
    virtual void setCursorLimit(std::int32_t index) = 0;
    virtual std::int32_t getCursorLimit() const = 0;
    // Input bits that click the cursor item; 0 for the manager's confirm bit.
    virtual void setDecideMask(std::uint32_t mask) = 0;
    // Scroll one frame forward (back), the cursor following; false when
    // there is no list scroll view or no item in its frame.
    virtual bool pageDown() = 0;
    virtual bool pageUp() = 0;

    // --- Animation ---------------------------------------------------------------------
    virtual void playEntryAnimation() = 0;
    // createItems starts the entry animation (the default).
    virtual void setEntryOnCreate(bool on) = 0;
    virtual void setNoCancelAnimation(bool on) = 0;
    virtual void setNoHoverAnimation(bool on) = 0;
    virtual void setNoItemAnimation(bool on) = 0;
};

} // namespace tvn::gui
