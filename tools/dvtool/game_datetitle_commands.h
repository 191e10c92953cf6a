#pragma once
// dvtool game datetitle: the date title controller's timeline.
#include "Command.h"

namespace dvtool::game {

// datetitle --kind K --text TEXT [--day D] [--speed S] [--dt SECONDS]
// [--again SECONDS]: shows one title and updates it with frames of dt at
// the speed factor; prints each change as "state 2 at T", "phase P at T"
// and "idle at T" (T in seconds of real time). --again asks for the same
// title once more at that time (its refusal goes to the log).
int datetitle(const Arguments& args);

} // namespace dvtool::game
