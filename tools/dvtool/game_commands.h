#pragma once
// dvtool game: the game frames' logic without a running game. Each
// subcommand takes the arguments after its own name.
#include "Command.h"

namespace dvtool::game {

// runner --child "init:A,B update:C,D term:E,F" | --chain N --quit-at K
int runner(const Arguments& args);

} // namespace dvtool::game
