#pragma once
// One unattended play of the story bot in this process on a data folder as
// it stands (game_bot_play.cpp tells how).
#include <string>

#include "game_bot_report.h"

namespace dvtool::bot {

BotPlay playBot(const std::string& dataDirectory, const BotSettings& settings);

} // namespace dvtool::bot
