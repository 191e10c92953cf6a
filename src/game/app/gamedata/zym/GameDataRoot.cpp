#include "game/app/gamedata/zym/GameDataRoot.h"

namespace mirel::app::gamedata::zym {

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
    // Values not named here keep what they hold across a reset.
    frameValue1 = 0;
    frameValue2 = 0;
    frameValue3 = 0;
    frameValue4 = 0;
    frameValue5 = 0;
    frameValue6 = -1;
    frameText1.clear();
    frameValue8 = 0;
    frameValue9 = 0;
    frameValue10 = 0;
    frameValue11 = -1;
    frameValue12 = 1;
    frameValue13 = 0;
    frameText3.clear();
    frameText4.clear();
    frameValue14 = -1;
    frameValue18 = -1;
    frameValue19 = -1;
    frameValue20 = -1;
}

} // namespace mirel::app::gamedata::zym
