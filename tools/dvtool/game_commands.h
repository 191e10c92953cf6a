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

// playctl [--soundflag N] STEP..: the story play controller's mode, icon and
// sound speeds after each step; scenename R,D,V..: the scenario file of each
// (route, day, variant) (game_playctl_commands.cpp).
int playctl(const Arguments& args);
int scenename(const Arguments& args);

// story --data DIR [--language N] [--load SLOT,KIND]: the story frame on a
// data folder until it leaves, "left at update N" (game_story_commands.cpp).
int story(const Arguments& args);

} // namespace dvtool::game
