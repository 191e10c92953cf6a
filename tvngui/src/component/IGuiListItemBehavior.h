#pragma once
// What list items tell the list (or another owner) that listens to them, and
// what a list tells about its own item set. Every operation does nothing by
// default, so a listener overrides only what it needs. Points are screen
// pixels as the item's hit area reports them.
#include <cstdint>

namespace tvn::gui {

class IGuiListComponent;
class IGuiListItemComponent;
class ListItemComponentNode;

class IGuiListItemBehavior {
public:
    virtual ~IGuiListItemBehavior() = default;

    // The item was laid out with this listener attached.
    virtual void onItemLoaded(ListItemComponentNode* /*item*/) {}
    virtual void onItemCancel(ListItemComponentNode* /*item*/) {}
    virtual void onItemClicked(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemDown(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The item became selected, or its selection changed while the manager
    // was locked.
    virtual void onItemSelected(ListItemComponentNode* /*item*/) {}
    virtual void onItemLongPressed(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemUp(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemIn(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemEnd(ListItemComponentNode* /*item*/) {}
    virtual void onItemOut(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemOver(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onItemLeave(ListItemComponentNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Raised by a list on itself when it added or deleted an item.
    virtual void onItemAdded(IGuiListComponent* /*list*/, std::int32_t /*index*/, IGuiListItemComponent* /*item*/) {}
    virtual void onItemDeleted(IGuiListComponent* /*list*/, std::int32_t /*index*/) {}
};

} // namespace tvn::gui
