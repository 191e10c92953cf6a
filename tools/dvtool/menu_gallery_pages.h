#pragma once
// dvtool menu gallery library, talvek and weapon (menu_gallery_commands.cpp
// routes them here):
//   library title ID...: each entry number's title picture and pattern
//     ("ATLAS INDEX" for each, on one line);
//   weapon --data D --weapons WORD [--in-play] [--set SECTION.KEY=VALUE]...:
//     the weapon gallery's set-up over D's tables with that progress word
//     (the system's, or the current play's with --in-play): "listed N", and
//     "achievement achievement_0024" when it asked for it;
//   talvek rank R...: the gauge level of each rank ("none" outside the table);
//   talvek --data D [--status-open SLOT]... [--in-play]
//     [--set SECTION.KEY=VALUE]... list: the companion encyclopedia's
//     set-up over D's tables with those slots met (in the current play with
//     --in-play): "listed N".
#include "Command.h"

namespace dvtool {

int runLibraryTitles(const Command& command, const Arguments& args);
int runWeaponList(const Command& command, const Arguments& args);
int runTalvek(const Command& command, const Arguments& args);

} // namespace dvtool
