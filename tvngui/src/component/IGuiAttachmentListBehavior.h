#pragma once
// What a carousel list tells the menus that listen to it. Each operation
// receives the item node the event concerns; its list-item face and index
// are reached through the node. Every operation does nothing by default.
namespace tvn::gui {

class ListItemComponentNode;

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

} // namespace tvn::gui
