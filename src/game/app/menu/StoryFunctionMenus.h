#pragma once
// The function menus the story's main menu opens (kinds 0-6: save, load,
// flowchart, companion encyclopedia, weapons, configuration, key guide); the
// blurred background behind them is MenuCommonBgH (MenuCommonBg.h).
//
// Each is its own menu (MenuSave.h, MenuLoad.h, MenuFlowchart.h,
// MenuGalleryTalvek.h, MenuGalleryWeapon.h, MenuConfig.h, MenuKeyGuide.h);
// this header gathers them for the story frame, with the configuration's
// story form.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuCommonBg.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/MenuGalleryTalvek.h"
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

} // namespace mirel::app::menu
