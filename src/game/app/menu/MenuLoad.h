#pragma once
// The load menu the title opens: the slot list, from which the reader picks
// a save to continue.
//
// Stand-in: the load menu of the system menus plugs in here. Until it does
// the menu holds, as plain fields, the chosen save, its return request and
// its thumbnail flag (MenuSaveLoadBase).
#include <cstdint>

#include "game/app/menu/StoryFunctionMenus.h"

namespace mirel::app::menu {

class MenuLoad : public MenuSaveLoadBase {
public:
    // Kinds of the chosen save: the two extra slots and a numbered slot.
    static constexpr std::int32_t kKindAutosave = 0;
    static constexpr std::int32_t kKindQuickSave = 1;
    static constexpr std::int32_t kKindSlot = 2;

    MenuLoad() : MenuSaveLoadBase("loadgame") {}

    // Drops the choice: the list takes input again.
    void close()
    {
        decided = false;
        slot = -1;
        kind = kKindSlot;
    }

    bool decided = false;
    std::int32_t slot = -1;
    std::int32_t kind = kKindSlot;
};

} // namespace mirel::app::menu
