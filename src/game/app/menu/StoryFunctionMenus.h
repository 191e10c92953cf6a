#pragma once
// The function menus the story's main menu opens (kinds 0-6: save, load,
// flowchart, companion encyclopedia, weapons, configuration, key guide); the
// blurred background behind them is MenuCommonBgH (MenuCommonBg.h).
//
// The save and load lists, the key guide and the configuration are their own
// menus (MenuSave.h, MenuLoad.h, MenuKeyGuide.h, MenuConfig.h). Stand-in: the
// other system menus plug in here. Until they do each menu holds, as plain
// fields, the outputs the story frame reads (close requests, the flowchart's
// choice) and its per-frame operation only advances its clock.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuCommonBg.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuKeyGuide.h"
#include "game/app/menu/MenuLoad.h"
#include "game/app/menu/MenuSave.h"

namespace mirel::app::menu {

// The story's configuration menu: the same menu over the layout "f_config".
class MenuConfigH : public MenuConfig {
public:
    MenuConfigH() : MenuConfig("f_config") {}
};

class MenuFlowchartStory : public MenuBase {
public:
    MenuFlowchartStory() : MenuBase("f_flowchart") {}
    void update(float dt) { elapsed += dt; }
    void scrollToCurrentScene() { ++scrolls; }

    bool hasSelection = false;
    // A scene was chosen and written into the game data as the jump target.
    bool sceneDecided = false;
    std::int32_t scrolls = 0;
    float elapsed = 0.0f;

    // The story frame's input: releases and wheel steps (the focus and the
    // mouse pointer move by `delta`), counted until the menu plugs in (a back
    // release asks the menu to close).
    void onInput(bool back)
    {
        ++inputs;
        closeOnBack(back);
    }
    void moveMouseToFocus(float delta) { focusMoves.push_back(delta); }
    void resetInputState() { ++inputResets; }
    std::int32_t inputs = 0;
    std::vector<float> focusMoves;
    std::int32_t inputResets = 0;
    float guardTime = 0.0f;
};

class MenuGalleryTalvekH : public MenuBase {
public:
    MenuGalleryTalvekH() : MenuBase("f_talvek") {}
    void update(float dt) { elapsed += dt; }
    float elapsed = 0.0f;
};

class MenuGalleryWeaponH : public MenuBase {
public:
    MenuGalleryWeaponH() : MenuBase("f_weapon") {}
};

} // namespace mirel::app::menu
