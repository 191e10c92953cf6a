#pragma once
// dvtool game debugcfg: the game main frame's start-up developer keys.
#include "Command.h"

namespace dvtool::game {

// debugcfg [KEY=VALUE]..: the keys as the application section "zym2" of the
// configuration; prints "rate=R launch=ROUTE,DAY,INDEX,LINE divisor=D" as the
// main frame's start-up read leaves them.
int debugcfg(const Arguments& args);

} // namespace dvtool::game
