#pragma once
// dvtool game title: the title frame driven without the rest of the game.
#include "Command.h"

namespace dvtool::game {

// title --data DIR --result BITS --load SLOT,KIND --answer N: the title on
// a player data folder, its menu deciding the result bits BITS, the load
// menu choosing SLOT,KIND and the load question answered with button N (0
// yes). Prints "load request S K" when the title writes the load request,
// "exit N" with its exit code, or "back to list" when the load is refused
// (the reason is logged to stderr).
int title(const Arguments& args);

} // namespace dvtool::game
