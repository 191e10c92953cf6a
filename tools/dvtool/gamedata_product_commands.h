#pragma once
// dvtool gamedata autosave-defaults and slots: the product's own game data
// as a fresh install has it, without any UICONST table or KAG configuration.
#include "Command.h"

namespace dvtool {

// `args` are the words after the subcommand's name (none are taken).
int runGamedataAutosaveDefaults(const Arguments& args);
int runGamedataSlots(const Arguments& args);

} // namespace dvtool
