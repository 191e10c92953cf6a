#pragma once
// The configuration menu the title opens.
//
// Stand-in: the configuration menu of the system menus plugs in here. Until
// it does the menu holds, as plain fields, what the title frame reads of it
// (its close request, the reset confirmation, whether settings changed, a
// confirmed language change) and its per-frame operation only advances its
// clock.
#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuConfig : public MenuBase {
public:
    MenuConfig() : MenuBase("config") {}

    void update(float dt) { elapsed += dt; }

    // The reset-to-defaults question is pending or being answered.
    bool resetPending = false;
    bool settingsChanged = false;
    bool languageConfirmed = false;
    float elapsed = 0.0f;
};

} // namespace mirel::app::menu
