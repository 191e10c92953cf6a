#pragma once
// "dvtool gui types" and "dvtool gui tree", run by the gui command.
#include "Command.h"

namespace dvtool {

// args: "types". Prints every type name the element factory knows with its
// key as eight lowercase hexadecimal digits, "<name> <key>", one a line in
// registration order.
int runGuiTypes(const Arguments& args, const Command& command);

// args: "tree" --root DIR --layer NAME. Loads the layer file NAME of the GUI
// root DIR and prints every node of its root widget nodes pre-order as
// "<path> <kind>"; the libraries' log lines go to stderr. Fails when the
// layer does not load.
int runGuiTree(const Arguments& args, const Command& command);

} // namespace dvtool
