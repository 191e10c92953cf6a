#pragma once
// dvtool text measure: one synchronous measure-only text request.
#include "Command.h"

namespace dvtool {

// ARGS after "measure": --font FILE [--size N] TEXT. Prints "lines N units U…
// size WxH logical L".
int runTextMeasure(const Command& command, const Arguments& args);

} // namespace dvtool
