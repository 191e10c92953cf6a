/*
 * Hands a loaded menu to the menu API, then has its priority set.
 */
#include "fw/frame/SystemDialogBehavior.h"

#include "dravel/fw/menu/MenuApi.h"

namespace dravel::fw::frame {

void SystemDialogBehavior::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    menu::MenuApi::onLoadedMenu(menu);
    menu::MenuApi::setMenuPriority(menu);
}

} // namespace dravel::fw::frame
