#pragma once
// An observer of one GUI manager's menus. The manager holds it weakly, so a
// monitor that goes away simply stops being told.
namespace tvn::gui {

class IGuiManager;
class IGuiNode;
class GuiMenu;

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
};

} // namespace tvn::gui
