#pragma once
// The application's hooks into one GUI manager. Every hook does nothing
// unless overridden; onFilterInput lets every menu action run.
#include <cstdint>

#include "orlet/OlQID.h"

namespace tvn::gui {

class GuiMenu;

class IGuiBehavior {
public:
    virtual void onLoadedMenu(GuiMenu* /*menu*/) {}
    virtual void onPreparedMenu(GuiMenu* /*menu*/) {}
    // `index`: the menu's place in the active queue.
    virtual void onOpenMenu(GuiMenu* /*menu*/, std::int32_t /*index*/) {}
    virtual void onCloseMenu(GuiMenu* /*menu*/) {}
    virtual void onOpenedMenu(GuiMenu* /*menu*/) {}
    // `index`: the menu's place in the deactive queue.
    virtual void onClosedMenu(GuiMenu* /*menu*/, std::int32_t /*index*/) {}
    virtual void onUpdateMenuBegin(GuiMenu* /*menu*/) {}
    // `step`: the menu's scaled time step of this frame.
    virtual void onUpdateMenuEnd(GuiMenu* /*menu*/, float /*step*/) {}
    virtual void onDrawSectionBegin(GuiMenu* /*menu*/) {}
    virtual void onDrawSectionEnd(GuiMenu* /*menu*/) {}
    virtual void onUnloadedMenu(const orlet::OlQID& /*name*/) {}
    // True stops the menu action described by the two words.
    virtual bool onFilterInput(GuiMenu* /*menu*/, std::uint32_t /*first*/, std::uint32_t /*second*/) { return false; }
    // The back key found no button to press.
    virtual void onUnhandledBack() {}
    virtual ~IGuiBehavior() = default;
};

} // namespace tvn::gui
