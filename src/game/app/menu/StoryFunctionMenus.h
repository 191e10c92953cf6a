#pragma once
// The function menus the story's main menu opens (kinds 0-6: save, load,
// flowchart, companion encyclopedia, weapons, configuration, key guide); the
// blurred background behind them is MenuCommonBgH (MenuCommonBg.h).
//
// Stand-in: the system menus plug in here. Until they do each menu holds, as
// plain fields, the outputs the story frame reads (close requests, the
// configuration's results, the flowchart's choice) and its per-frame
// operation only advances its clock.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuCommonBg.h"

namespace mirel::app::menu {

// What the save and load menus share: the slot list and its thumbnails.
class MenuSaveLoadBase : public MenuBase {
public:
    using MenuBase::MenuBase;
    // Serves a refresh request: the save manager lists the slots again and
    // the refresh ends once the new list is ready.
    void update(float dt);

    // A slot's thumbnail is still being read.
    bool thumbnailLoading = false;
    // The two refresh bytes: asked by the story, and under way.
    bool refreshRequest = false;
    bool refreshing = false;
    bool refreshed() const { return !refreshRequest && !refreshing; }
    float elapsed = 0.0f;
};

class MenuSaveH : public MenuSaveLoadBase {
public:
    // Modes of the chosen slot.
    static constexpr std::int32_t kModeEmpty = 0;
    static constexpr std::int32_t kModeUsed = 1;
    static constexpr std::int32_t kModeNone = 2;

    MenuSaveH() : MenuSaveLoadBase("f_savegame") {}
    // Closes the chosen slot's question: the list takes input again (the
    // layout stays open).
    void close() { mode = kModeNone; }

    std::int32_t slot = -1;
    std::int32_t mode = kModeNone;
};

class MenuLoadH : public MenuSaveLoadBase {
public:
    MenuLoadH() : MenuSaveLoadBase("f_loadgame") {}
    // Closes the chosen slot's question: the list takes input again (the
    // layout stays open).
    void close() { decided = false; }

    // The reader picked a save: its slot and kind (0 autosave, 1 quick
    // save, 2 a numbered slot).
    bool decided = false;
    std::int32_t slot = -1;
    std::int32_t kind = 2;
};

class MenuConfigH : public MenuBase {
public:
    MenuConfigH() : MenuBase("f_config") {}
    void update(float dt) { elapsed += dt; }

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

class MenuKeyGuide : public MenuBase {
public:
    MenuKeyGuide() : MenuBase("f_keyguide") {}
};

} // namespace mirel::app::menu
