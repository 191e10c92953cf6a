#pragma once
// The function menus the story's main menu opens (kinds 0-6: save, load,
// flowchart, companion encyclopedia, weapons, configuration, key guide) and
// the blurred background behind them.
//
// Stand-in: the system menus plug in here. Until they do each menu holds, as
// plain fields, the outputs the story frame reads (close requests, the
// configuration's results, the flowchart's choice) and its per-frame
// operation only advances its clock.
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuCommonBgH : public MenuBase {
public:
    MenuCommonBgH() : MenuBase("f_commenubg") {}
    // The blur follows the menus above it; it plugs in with the menu.
    void updateBlur(float dt) { elapsed += dt; }
    float elapsed = 0.0f;
};

class MenuSaveH : public MenuBase {
public:
    MenuSaveH() : MenuBase("f_savegame") {}
    bool closeRequest = false;
};

class MenuLoadH : public MenuBase {
public:
    MenuLoadH() : MenuBase("f_loadgame") {}
    bool closeRequest = false;
};

class MenuConfigH : public MenuBase {
public:
    MenuConfigH() : MenuBase("f_config") {}
    void update(float dt) { elapsed += dt; }

    bool closeRequest = false;
    bool resetPending = false;
    bool settingsChanged = false;
    bool languageChanged = false;
    bool saveRequested = false;
    bool fontChanged = false;
    bool quitRequested = false;
    // The main menu button to focus when the configuration closes.
    std::string returnButton;
    float elapsed = 0.0f;
};

class MenuFlowchartStory : public MenuBase {
public:
    MenuFlowchartStory() : MenuBase("f_flowchart") {}
    void update(float dt) { elapsed += dt; }
    void scrollToCurrentScene() { ++scrolls; }

    bool closeRequest = false;
    bool hasSelection = false;
    // A scene was chosen and written into the game data as the jump target.
    bool sceneDecided = false;
    std::int32_t scrolls = 0;
    float elapsed = 0.0f;
};

class MenuGalleryTalvekH : public MenuBase {
public:
    MenuGalleryTalvekH() : MenuBase("f_talvek") {}
    void update(float dt) { elapsed += dt; }
    bool closeRequest = false;
    float elapsed = 0.0f;
};

class MenuGalleryWeaponH : public MenuBase {
public:
    MenuGalleryWeaponH() : MenuBase("f_weapon") {}
    bool closeRequest = false;
};

class MenuKeyGuide : public MenuBase {
public:
    MenuKeyGuide() : MenuBase("f_keyguide") {}
    bool closeRequest = false;
};

} // namespace mirel::app::menu
