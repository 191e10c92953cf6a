#pragma once
// An observer of one GUI manager's menus. The manager holds it weakly, so a
// monitor that goes away simply stops being told. The component events do
// nothing by default.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class IGuiAttachmentListComponent;
class IGuiButtonComponent;
class IGuiButtonSetComponent;
class IGuiCollisionNode;
class IGuiEventListener;
class IGuiListComponent;
class IGuiManager;
class IGuiNode;
class IGuiScrollviewComponent;
class IGuiTabComponent;
class IGuiWidgetNode;
class GuiMenu;
class GuiNode;

class IGuiMonitor {
public:
    virtual ~IGuiMonitor() = default;

    // The monitor was attached to `manager`; the loaded menus follow one by
    // one through onMenuLoaded.
    virtual void onAttached(IGuiManager* manager) = 0;
    virtual void onMenuLoaded(GuiMenu* menu) = 0;
    // Sent before the manager drops its reference to the menu.
    virtual void onMenuUnloaded(GuiMenu* menu) = 0;
    // A node became visible or invisible (show, hide, open, close).
    virtual void onNodeVisibilityChanged(IGuiNode* /*node*/, bool /*visible*/) {}
    // A collision node was pressed, clicked, or entered by a touch.
    virtual void onCollisionDown(IGuiCollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onCollisionClicked(IGuiCollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    virtual void onCollisionIn(IGuiCollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
    // The component key pass offers the frame's input here first: the
    // listener, its element, the logical held, trigger, release, repeat and
    // fifth masks and the scroll and aux amounts. Setting `handled` ends the
    // pass.
    virtual void onInput(IGuiEventListener* /*listener*/, GuiNode* /*element*/, std::uint32_t /*held*/,
                         std::uint32_t /*trigger*/, std::uint32_t /*release*/, std::uint32_t /*repeat*/,
                         std::uint32_t /*fifth*/, std::int32_t /*scrollX*/, std::int32_t /*scrollY*/,
                         std::int32_t /*auxX*/, std::int32_t /*auxY*/, bool& /*handled*/)
    {
    }

    // A button was pressed, clicked or long-pressed at the screen point.
    virtual void onButtonPressed(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                                 std::int32_t /*y*/)
    {
    }
    virtual void onButtonClicked(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                                 std::int32_t /*y*/)
    {
    }
    virtual void onButtonLongPressed(IGuiButtonComponent* /*button*/, const orlet::OlQID& /*param*/, std::int32_t /*x*/,
                                     std::int32_t /*y*/)
    {
    }
    // A button set's down member or a tab's page moved from one index to
    // another.
    virtual void onButtonSetChanged(IGuiButtonSetComponent* /*set*/, std::int32_t /*oldIndex*/,
                                    std::int32_t /*newIndex*/)
    {
    }
    virtual void onTabChanged(IGuiTabComponent* /*tab*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
    // A carousel list's item was pressed or decided (clicked while
    // selected) at the screen point, or became the selected one.
    virtual void onListItemPressed(IGuiAttachmentListComponent* /*list*/, IGuiNode* /*item*/, std::int32_t /*x*/,
                                   std::int32_t /*y*/)
    {
    }
    virtual void onListItemDecided(IGuiAttachmentListComponent* /*list*/, IGuiNode* /*item*/, std::int32_t /*x*/,
                                   std::int32_t /*y*/)
    {
    }
    virtual void onListItemSelected(IGuiAttachmentListComponent* /*list*/, IGuiNode* /*item*/) {}
    // A list's item was touched down or clicked at the screen point.
    virtual void onListItemDown(IGuiListComponent* /*list*/, IGuiNode* /*item*/, std::int32_t /*x*/, std::int32_t /*y*/)
    {
    }
    virtual void onListItemClicked(IGuiListComponent* /*list*/, IGuiNode* /*item*/, std::int32_t /*x*/,
                                   std::int32_t /*y*/)
    {
    }
    // The list's cursor left the grid sideways (at `column`) or up or down
    // (at `row`); the monitor may write the column or row it should take.
    virtual void onListHorizontalEdge(IGuiListComponent* /*list*/, std::int32_t /*column*/, std::int32_t& /*newColumn*/)
    {
    }
    virtual void onListVerticalEdge(IGuiListComponent* /*list*/, std::int32_t /*row*/, std::int32_t& /*newRow*/) {}
    // A list's cursor moved; -1 as old index after the items were rebuilt.
    virtual void onListCursorMoved(IGuiListComponent* /*list*/, std::int32_t /*oldIndex*/, std::int32_t /*newIndex*/) {}
    // A scroll view's view moved by (dx, dy).
    virtual void onScrollviewScrolled(IGuiScrollviewComponent* /*scrollview*/, float /*dx*/, float /*dy*/) {}
    // A widget node's menu started opening, finished opening, finished
    // closing.
    virtual void onWidgetOpenStart(IGuiWidgetNode* /*node*/) {}
    virtual void onWidgetOpened(IGuiWidgetNode* /*node*/) {}
    virtual void onWidgetClosed(IGuiWidgetNode* /*node*/) {}
};

} // namespace tvn::gui
