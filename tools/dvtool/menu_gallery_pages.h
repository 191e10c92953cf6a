#pragma once
// dvtool menu gallery library and weapon (menu_gallery_commands.cpp routes
// them here):
//   library title ID...: each entry number's title picture and pattern
//     ("ATLAS INDEX" for each, on one line);
//   weapon --data D --weapons WORD [--in-play] [--set SECTION.KEY=VALUE]...:
//     the weapon gallery's set-up over D's tables with that progress word
//     (the system's, or the current play's with --in-play): "listed N", and
//     "achievement achievement_0024" when it asked for it.
#include "Command.h"

namespace dvtool {

int runLibraryTitles(const Command& command, const Arguments& args);
int runWeaponList(const Command& command, const Arguments& args);

} // namespace dvtool
