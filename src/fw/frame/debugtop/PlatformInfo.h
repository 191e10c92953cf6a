#pragma once
// The machine the engine runs on, logged one value a line for the readers
// of a development build's log (the logo logs it at its start).
#include "dravel/fw/platform/SystemInfo.h"

namespace dravel::fw::frame::debugtop {

class PlatformInfo {
public:
    // The eleven texts of `info` in the record's order, as "platform = %s",
    // "machineId = %s" ... "videoMemorySize = %s"; an empty graphics or
    // video memory text shows as "(unknown)".
    static void print(const platform::SystemInfo& info);
};

} // namespace dravel::fw::frame::debugtop
