#pragma once
// dvtool gamedata seeend --data DIR [--language N]: the endings the saved
// system data of a player data folder records as seen.
#include "Command.h"

namespace dvtool {

// `args` are the words after the subcommand's name. Prints the numbers of
// the seen endings on one line, lowest first, or "none".
int runGamedataSeeend(const Arguments& args);

} // namespace dvtool
