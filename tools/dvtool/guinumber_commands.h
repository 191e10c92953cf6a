#pragma once
// "dvtool gui number", run by the gui command.
#include "Command.h"

namespace dvtool {

// args: "number" followed by [--figures F] [--zero-padding] and one setter:
// value N | text TEXT | fraction A B | separated STYLE N | price CURRENCY
// VALUE. Prints the numerical node's text after that setter; a refused
// text leaves it empty and the node's warning goes to stderr.
int runGuiNumber(const Arguments& args, const Command& command);

} // namespace dvtool
