#pragma once
// dvtool view pad: a view definition bound to a menu of a GUI root, driven
// by pad frames.
#include "Command.h"

namespace dvtool {

int runViewPad(const Arguments& args);

} // namespace dvtool
