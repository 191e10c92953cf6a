#pragma once
// dvtool game walk --data DIR [--frames N] [--seconds S]: every branch of the
// game's story played headless (game_walk.cpp's header tells the whole).
#include "Command.h"

namespace dvtool::game {

int walk(const Arguments& args);

} // namespace dvtool::game
