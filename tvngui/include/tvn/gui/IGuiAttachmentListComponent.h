#pragma once
// The public face of a carousel list: clones of one template item lined up
// along one axis, the one nearest the centre slot selected. Beside it stands
// what a carousel list tells the menus that listen to it.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class GuiNode;
class IGuiListItemComponent;
class ListItemComponentNode;

// Each operation receives the item node the event concerns; its list-item
// face and index are reached through the node. Every operation does nothing
// by default.
class IGuiAttachmentListBehavior {
public:
    virtual ~IGuiAttachmentListBehavior() = default;

    // The item asks for its content (it was laid out).
    virtual void onListItemSetup(ListItemComponentNode* /*item*/) {}
    // The selected item was clicked.
    virtual void onListItemDecided(ListItemComponentNode* /*item*/) {}
    // The item became the selected one.
    virtual void onListItemSelected(ListItemComponentNode* /*item*/) {}
};

class IGuiAttachmentListComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal takes its first occurrence.
    virtual void addBehavior(IGuiAttachmentListBehavior* behavior) = 0;
    virtual void removeBehavior(IGuiAttachmentListBehavior* behavior) = 0;
    // Destroys the items and clones `count` new ones from the template.
    virtual void setupItems(std::int32_t count) = 0;
    virtual void clearItems() = 0;
    // setupItems with the layout's DefaultNum.
    virtual void setupDefaultItems() = 0;
    // Puts the item on the centre slot at once; nothing outside the items.
    virtual void selectItem(std::int32_t index) = 0;
    // Handed through every item to its hit area.
    virtual void setItemsCollisionValue(std::int32_t value) = 0;
    // Starts a one-slot step toward the next (or previous) item; false when
    // no move is possible or a motion runs.
    virtual bool moveStep(bool next) = 0;
    virtual GuiNode* getSelectedNode() = 0;
    virtual GuiNode* getFrontContainer() = 0;
    virtual IGuiListItemComponent* getSelectedItem() = 0;
    virtual std::int32_t getItemCount() const = 0;
    virtual std::int32_t getDefaultNum() const = 0;
    // Null for an index outside the items.
    virtual IGuiListItemComponent* getItem(std::int32_t index) = 0;
    virtual IGuiListItemComponent* getTemplate() = 0;
};

} // namespace tvn::gui
