#pragma once
// The function menus the story's main menu opens (kinds 0-6: save, load,
// flowchart, companion encyclopedia, weapons, configuration, key guide); the
// blurred background behind them is MenuCommonBgH (MenuCommonBg.h).
//
// The save and load lists, the key guide and the configuration are their own
// menus (MenuSave.h, MenuLoad.h, MenuKeyGuide.h, MenuConfig.h). Stand-in: the
// other system menus plug in here. Until they do each menu holds, as plain
// fields, the outputs the story frame reads (close requests) and its
// per-frame operation only advances its clock. The flowchart is MenuFlowchart.h.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuCommonBg.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "game/app/menu/MenuKeyGuide.h"
#include "game/app/menu/MenuLoad.h"
#include "game/app/menu/MenuSave.h"

namespace mirel::app::menu {

// The story's configuration menu: the same menu over the layout "f_config".
class MenuConfigH : public MenuConfig {
public:
    MenuConfigH() : MenuConfig("f_config") {}
};

class MenuGalleryTalvekH : public MenuBase {
public:
    MenuGalleryTalvekH() : MenuBase("f_talvek") {}
    void update(float dt) { elapsed += dt; }
    float elapsed = 0.0f;
};

} // namespace mirel::app::menu
