#pragma once
// dvtool kag shrine scene --data DIR [--seconds S] [--end]: the shrine scene
// played headless through the root frame (kag_shrine_scene.cpp).
#include "Command.h"

namespace dvtool {

// `args` from "shrine" on; kExitUsage on bad arguments.
int runKagShrineScene(const Arguments& args);

} // namespace dvtool
