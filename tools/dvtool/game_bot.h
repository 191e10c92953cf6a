#pragma once
// dvtool game bot --data DIR [--max-runs N] [--max-frames F] [--goal-mode M]
// [--read-all]: the story bot plays the game alone (game_bot.cpp's header
// tells the whole).
#include "Command.h"

namespace dvtool::game {

int bot(const Arguments& args);

} // namespace dvtool::game
