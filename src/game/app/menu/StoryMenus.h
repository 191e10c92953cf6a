#pragma once
// The menus the story frame embeds beside its overlay (MenuStory) and its
// main menu and player strip (MenuStoryMain.h, MenuStoryPlayer.h): the
// history (MenuHistory.h) and the scene-control panel.
//
// Stand-in: the scene-control panel plugs in here. Until it does the menu holds, as
// plain fields, the outputs the story frame reads, and its operations change
// only those fields.
#include <array>
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuHistory.h"
#include "game/app/menu/MenuStoryMain.h"
#include "game/app/menu/MenuStoryPlayer.h"
#include "game/app/timeline/TimelineManager.h"

namespace mirel::app::menu {

class MenuControl : public MenuBase {
public:
    // Panel states: 3 leaving after a jump, 5 a day was chosen for a jump.
    MenuControl() : MenuBase("play") {}

    void update(float dt) { elapsed += dt; }
    // Input off and not entered.
    void close(bool inputEnabled, bool entered);
    using MenuBase::close;

    std::int32_t state = 0;
    bool busy = false;
    std::int32_t chosenDay = -1;
    bool entered = false;
    bool inputEnabled = false;
    // The frame's mark that the panel's layout is set up and attached.
    bool attached = false;
    float elapsed = 0.0f;

    // Read and written by the story frame's update: the layout's
    // "menu_root" node (found, and its position in window pixels), and the
    // day timeline the panel shows, from which a chosen day is jumped to.
    bool rootFound = true;
    std::array<float, 2> rootPosition{};
    timeline::TimelineManager timeline;
};

} // namespace mirel::app::menu
