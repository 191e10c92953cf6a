#pragma once
// The configuration of a data folder with keys given on the command line
// ("--set SECTION.KEY=VALUE"), for the commands that read the game's
// switches as the player would.
#include <string>

#include "Command.h"

namespace dvtool {

// Puts "KEY: VALUE" at the end of SECTION in `text` (a new section at the
// end when the text has none), after the file's own keys: the later of two
// equal keys is the one read, so the setting wins.
// False for a setting that is not SECTION.KEY=VALUE or whose parts hold
// characters the configuration syntax reserves.
bool addSetting(std::string& text, const std::string& setting);

// Loads the folder's configuration (the engine's data path must point at
// it) with the settings put in and selects the game's section "zym2".
// False, with the reason in `error`, when a setting is malformed or the
// result does not parse.
bool loadConfigWithSettings(const Arguments& settings, std::string& error);

} // namespace dvtool
