#pragma once
// The memory scene's menus beside the movies and stamps: the memory menu
// itself (the prologue, the way back) and its list of endings.
//
// Stand-in: the system menus plug in here. Until they do each menu holds the
// reader's choices as plain fields; the memory menu's set-up starts the
// extra music.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuSoundPlayer.h"

namespace mirel::app::menu {

class MenuExtraMemory : public MenuBase {
public:
    MenuExtraMemory() : MenuBase("memory") {}

    // The set-up as its layout opens: the gallery and extra music plays.
    void setUp() { MenuSoundPlayer::instance().playMenuBgm(MenuSoundPlayer::kMenuBgmExtra); }

    // "jmp_prologue" and "to_back" were chosen.
    bool prologueChoice = false;
    bool backChoice = false;
};

class MenuEndingList : public MenuBase {
public:
    MenuEndingList() : MenuBase("ending") {}

    // The ending to replay (0-4); −1 while none is chosen.
    std::int32_t endingChoice = -1;
};

} // namespace mirel::app::menu
