#pragma once
// "dvtool gui texture", run by the gui command.
#include "Command.h"

namespace dvtool {

// args: "texture" followed by --root R [--lang N] [--level L] [--variant V]
// NAME; prints "<file> scale S variant V kind K WxH" for the file the asset
// loaded, or exits 1 after the texture manager's log line.
int runGuiTexture(const Arguments& args, const Command& command);

} // namespace dvtool
