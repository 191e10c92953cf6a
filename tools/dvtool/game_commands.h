#pragma once
// dvtool game: the game frames' logic without a running game. Each
// subcommand takes the arguments after its own name.
#include "Command.h"

namespace dvtool::game {

// runner --child "init:A,B update:C,D term:E,F" | --chain N --quit-at K
int runner(const Arguments& args);
// fit WxH..: the content area "width height x y" of each window size.
int fit(const Arguments& args);
// aspect VALUE..: the GUI screen size and layout mode of each "aspect_fix" value.
int aspect(const Arguments& args);

// scenes STATE:RESULT..: the scene state machine's path from each state
// whose sub-frame ends with RESULT (game_scene_commands.cpp).
int scenes(const Arguments& args);

} // namespace dvtool::game
