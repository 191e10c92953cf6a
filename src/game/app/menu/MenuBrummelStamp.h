#pragma once
// The memory scene's hint-corner stamp menu: the stamp list and the stamp
// rewards, each a scene to replay.
//
// Stand-in: the system menus plug in here. Until they do the menu holds the
// reader's choices as plain fields.
#include <cstdint>

#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuBrummelStamp : public MenuBase {
public:
    MenuBrummelStamp() : MenuBase("brummel") {}

    // Each −1 while nothing is chosen. The stamp choice is an entry of the
    // stamp list's "t_button" (0-39), the reward choice "reward01",
    // "reward02", "reward03" or "reward_final" (0-3).
    std::int32_t stampChoice = -1;
    std::int32_t rewardChoice = -1;
};

} // namespace mirel::app::menu
