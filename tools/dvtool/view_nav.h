#pragma once
// dvtool view nav: a view service over a definition, stepped by view
// changes.
#include "Command.h"

namespace dvtool {

int runViewNav(const Arguments& args);

} // namespace dvtool
