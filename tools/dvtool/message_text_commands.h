#pragma once
// dvtool text tags / text display: the message-text tag conversion and the
// one-line preview from the command line.
#include "Command.h"

namespace dvtool {

// ARGS after "tags": TEXT. Prints the converted code units in hexadecimal,
// then "voices" and the collected voice files.
int runTextTags(const Command& command, const Arguments& args);
// ARGS after "display": TEXT. Prints the preview the save lists show.
int runTextDisplay(const Command& command, const Arguments& args);

} // namespace dvtool
