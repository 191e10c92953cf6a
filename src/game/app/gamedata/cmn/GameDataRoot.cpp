#include "game/app/gamedata/cmn/GameDataRoot.h"

namespace mirel::app::gamedata::cmn {

namespace {

// Created and used on the main thread only.
GameDataRoot* gameDataRootInstance = nullptr;

} // namespace

GameDataRoot* GameDataRoot::instance()
{
    return gameDataRootInstance;
}

void GameDataRoot::setInstance(GameDataRoot* root)
{
    gameDataRootInstance = root;
}

void GameDataRoot::reset()
{
    system.reset();
    context.reset();
    config.setDefaults();

    // Values not named here keep what they hold across a reset.
    frameValue1 = 0;
    frameValue2 = -1;
    frameValue3 = -1;
    frameValue4 = 0;
    frameValue5 = 0;
    frameValue7 = 0;
    frameValue8 = 0;
    pendingPosition2 = {kNoPosition, kNoPosition, 0, 0};
    frameValue9 = 0;
    frameValue10 = 0;
    frameValue11 = 0;
    frameValue12 = 0;
    frameValue13 = 0;
}

} // namespace mirel::app::gamedata::cmn
