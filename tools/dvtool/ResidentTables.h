#pragma once
// The game's resident tables (both sets) loaded into `resident` and made the
// instance, for the commands that read them as the player does.
#include <chrono>
#include <cstdint>
#include <thread>

#include "game/app/gamedata/ResidentEpk.h"

namespace dvtool {

inline void loadResidentTables(mirel::app::gamedata::ResidentEpk& resident)
{
    for (const std::int32_t set : {1, 0}) {
        while (resident.LoadEpkAll(set) != mirel::app::gamedata::ResidentEpk::kBatchDone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    mirel::app::gamedata::ResidentEpk::setInstance(&resident);
}

} // namespace dvtool
