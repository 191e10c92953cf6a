#pragma once
// The product's game-data root, beside the common one: the installation's
// companion and progress record, the autosave settings and the companion
// state of the current play, with a block of values the game frames, the
// story runtime and the system menus share. The game frame creates it after
// the common root, sets the global pointer and deletes it after the common
// root at exit.
#include <cstdint>
#include <string>

#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/zym/GameDataContext.h"
#include "game/app/gamedata/zym/GameDataSystem.h"
#include "orlet/OlMemory.h"

namespace mirel::app::gamedata::zym {

struct alignas(16) GameDataRoot : orlet::OlMemoryObjectAttr<orlet::noncopyable> {
    // The instance the game frame set, or null.
    static GameDataRoot* instance();
    static void setInstance(GameDataRoot* root);

    // The frame values only (some of them outlive it); the three records are
    // reset by the game-data start-up on their own.
    void reset();

    // Frame values: what they mean belongs to the frames and menus that use
    // them; only their order, widths, start values and reset are fixed here.
    // Values 11, 12, 13, 18, 19 and 20 get their first meaning from reset.
    std::uint8_t frameValue1 = 0;
    std::uint8_t frameValue2 = 0;
    std::uint8_t frameValue3 = 0;
    std::uint8_t frameValue4 = 0;
    std::uint8_t frameValue5 = 0;
    std::int32_t frameValue6 = -1;
    std::int32_t frameValue7 = -1;
    std::string frameText1;
    std::uint8_t frameValue8 = 0;
    std::uint8_t frameValue9 = 0;
    std::uint8_t frameValue10 = 0;
    std::int32_t frameValue11 = 0;
    std::int32_t frameValue12 = 0;
    std::int32_t frameValue13 = 0;
    std::string frameText2;
    std::string frameText3;
    std::string frameText4;
    std::int32_t frameValue14 = -1;
    std::int32_t frameValue15 = -1;
    std::int32_t frameValue16 = -1;
    std::string frameText5;
    std::int32_t frameValue17 = 0;
    std::int32_t frameValue18 = 0;
    std::int32_t frameValue19 = 0;
    std::int32_t frameValue20 = 0;

    GameDataSystem system;
    // Holds no settings until the first setDefaults.
    cmn::GameDataAutosave autosave;
    GameDataContext context;
};

} // namespace mirel::app::gamedata::zym
