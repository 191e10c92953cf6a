#pragma once
// The blurred background shared by the menus the title opens.
//
// Stand-in: the background menu of the system menus plugs in here; until it
// does it is only its layout and open state (MenuBase).
#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuCommonBg : public MenuBase {
public:
    MenuCommonBg() : MenuBase("commenubg") {}
};

} // namespace mirel::app::menu
