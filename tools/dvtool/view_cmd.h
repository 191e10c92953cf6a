#pragma once
// dvtool view cmd: one command text parsed as a view definition's property
// value would be.
#include "Command.h"

namespace dvtool {

int runViewCmd(const Arguments& args);

} // namespace dvtool
