#pragma once
// The two game-data roots a dvtool command installs while it plays story
// code, as the game frame would: fresh progress records, removed again at the
// end of the run.
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"

namespace dvtool {

class GameDataRootsScope {
public:
    GameDataRootsScope()
    {
        common_.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
    }
    ~GameDataRootsScope()
    {
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    GameDataRootsScope(const GameDataRootsScope&) = delete;
    GameDataRootsScope& operator=(const GameDataRootsScope&) = delete;

private:
    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
};

} // namespace dvtool
