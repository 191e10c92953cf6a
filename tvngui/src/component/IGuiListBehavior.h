#pragma once
// What a list tells the menus that listen to it: its items' touch events
// (filtered by the list's visible area), item set changes, cursor moves and
// pad input. Every operation does nothing by default.
#include <cstdint>

namespace tvn::gui {

class GuiNode;
class IGuiListComponent;
class IGuiListItemComponent;
class ListComponentNode;
class ListItemComponentNode;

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

} // namespace tvn::gui
