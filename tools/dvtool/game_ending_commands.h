#pragma once
// dvtool game ending: the ending scene's sub-frame on a player data folder.
#include "Command.h"

namespace dvtool::game {

// ending --data DIR [--language N] [--seen] --press-at T[,T..]: plays the
// staff roll of ending 0 (seen before with --seen) in frames of 1/30 s,
// pressing once at each of the times (seconds of the scene), and prints the
// update states entered until the scene is over, on one line.
int ending(const Arguments& args);

} // namespace dvtool::game
