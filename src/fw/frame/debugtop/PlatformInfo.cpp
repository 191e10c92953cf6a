/*
 * Writes a system record to the debug log as labelled lines, replacing an empty text only in the
 * last two.
 */
#include "fw/frame/debugtop/PlatformInfo.h"

#include <string>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame::debugtop {
namespace {

// The result may point into `text`, so it is good only while that string lives.
const char* orUnknown(const std::string& text)
{
    return text.empty() ? "(unknown)" : text.c_str();
}

} // namespace

void PlatformInfo::print(const platform::SystemInfo& info)
{
    debugPrint("platform = %s\n", info.platform.c_str());
    // Labels and field names differ from here on: machineId prints the model and machineModel the
    // family.
    debugPrint("machineId = %s\n", info.model.c_str());
    debugPrint("machineVendor = %s\n", info.manufacturer.c_str());
    debugPrint("machineName = %s\n", info.productName.c_str());
    debugPrint("machineModel = %s\n", info.family.c_str());
    debugPrint("osName = %s\n", info.osVersion.c_str());
    debugPrint("osArchitecture = %s\n", info.cpuType.c_str());
    debugPrint("cpuName = %s\n", info.cpuArchitecture.c_str());
    debugPrint("memorySize = %s\n", info.memory.c_str());
    debugPrint("gpuInfo = %s\n", orUnknown(info.reserved));
    debugPrint("videoMemorySize = %s\n", orUnknown(info.videoMemory));
}

} // namespace dravel::fw::frame::debugtop
