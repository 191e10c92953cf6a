#pragma once
// dvtool gamedata config-defaults: the user settings as a fresh install has
// them, without any UICONST table.
#include "Command.h"

namespace dvtool {

// `args` are the words after "config-defaults" (none are taken).
int runGamedataConfigDefaults(const Arguments& args);

} // namespace dvtool
