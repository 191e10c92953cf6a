#pragma once
// The common game-data root: the one place every part of the game reaches
// the system progress, the user settings and the play context through, and
// a blackboard of values the game frames and the story code share. The game
// frame creates it at start, sets the global pointer and deletes it at exit.
#include <array>
#include <cstdint>

#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataContext.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"
#include "orlet/OlMemory.h"

namespace mirel::app::gamedata::cmn {

struct alignas(16) GameDataRoot : orlet::OlMemoryObjectAttr<orlet::noncopyable> {
    // A pending position of -1 means none.
    static constexpr std::int32_t kNoPosition = -1;

    // The instance the game frame set, or null.
    static GameDataRoot* instance();
    static void setInstance(GameDataRoot* root);

    // In order: the system progress, the play context, the settings'
    // defaults, then the frame values (some of them outlive a reset).
    void reset();

    // Frame values: what they mean belongs to the game frames that use them;
    // only their order, widths, start values and reset are fixed here.
    std::uint8_t frameValue1 = 0;
    std::int32_t frameValue2 = 0;
    std::int32_t frameValue3 = 0;
    std::int32_t frameValue4 = 0;
    std::uint8_t frameValue5 = 0;
    std::uint8_t frameValue6 = 0;
    std::int32_t frameValue7 = 0;
    std::int32_t frameValue8 = 0;
    // The story frame takes these when it starts and sets them back to none.
    std::array<std::int32_t, 3> pendingPosition1 = {kNoPosition, kNoPosition, kNoPosition};
    std::array<std::int32_t, 4> pendingPosition2 = {kNoPosition, kNoPosition, kNoPosition, kNoPosition};
    std::int32_t frameValue9 = 0;
    std::uint8_t frameValue10 = 0;
    std::uint8_t frameValue11 = 0;
    std::int32_t frameValue12 = 0;
    std::uint8_t frameValue13 = 0;
    std::uint8_t frameValue14 = 0;
    std::uint8_t frameValue15 = 0;
    std::uint8_t frameValue16 = 0;
    std::uint8_t frameValue17 = 0;
    std::uint8_t frameValue18 = 0;
    std::uint8_t frameValue19 = 0;
    std::int32_t frameValue20 = -1;
    std::int32_t frameValue21 = -1;
    std::int32_t frameValue22 = -1;
    std::uint8_t frameValue23 = 0;
    std::uint8_t frameValue24 = 0;
    std::uint8_t frameValue25 = 0;
    std::uint8_t frameValue26 = 0;
    // The scene last confirmed on the flowchart outside the story (route,
    // day counted from 1, index), which the chart opens on next; it
    // outlives a reset.
    std::array<std::int32_t, 3> lastFlowchartPick = {kNoPosition, kNoPosition, kNoPosition};

    GameDataSystem system;
    // Holds no settings until the first reset.
    GameDataConfig config;
    GameDataContext context;

    std::uint64_t reservedWord = 0;
    // Set to 0 by the game-data start-up; the title frame reads it.
    std::int32_t facadeCounter = 0;
};

} // namespace mirel::app::gamedata::cmn
