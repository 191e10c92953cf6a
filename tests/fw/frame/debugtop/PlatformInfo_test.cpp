// The platform information's eleven log lines, in the record's order.
#include "fw/frame/debugtop/PlatformInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"

namespace dravel::fw::frame::debugtop {
namespace {

// Lowers the log threshold and captures before printing, so that no line is filtered out or
// missed, and returns the texts by value because the sink ends with this call.
std::vector<std::string> printed(const platform::SystemInfo& info)
{
    const test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    PlatformInfo::print(info);
    return sink.texts();
}

TEST(PlatformInfo, ElevenLinesInTheRecordsOrder)
{
    platform::SystemInfo info;
    // Every field gets a different value, so two swapped fields would show. The labels do not
    // follow the field names: `productName` is printed as machineName, `family` as machineModel,
    // `cpuType` as osArchitecture and `reserved` as gpuInfo.
    info.platform = "Linux";
    info.model = "-";
    info.manufacturer = "Vendor";
    info.productName = "Product";
    info.family = "Family";
    info.osVersion = "Debian Version 6";
    info.cpuType = "x86(64bit)";
    info.cpuArchitecture = "PROCESSOR_ARCHITECTURE_AMD64";
    info.memory = "4096MB";
    info.reserved = "gpu";
    info.videoMemory = "256MB";
    EXPECT_EQ(printed(info),
              (std::vector<std::string>{"platform = Linux", "machineId = -", "machineVendor = Vendor",
                                        "machineName = Product", "machineModel = Family", "osName = Debian Version 6",
                                        "osArchitecture = x86(64bit)", "cpuName = PROCESSOR_ARCHITECTURE_AMD64",
                                        "memorySize = 4096MB", "gpuInfo = gpu", "videoMemorySize = 256MB"}));

    // Only the last two stand in for an empty text.
    const std::vector<std::string> empty = printed(platform::SystemInfo{});
    // Empty fields still give their lines. Stopping here on a wrong count keeps the index 10 below
    // within range.
    ASSERT_EQ(empty.size(), 11u);
    EXPECT_EQ(empty[0], "platform = ");
    EXPECT_EQ(empty[9], "gpuInfo = (unknown)");
    EXPECT_EQ(empty[10], "videoMemorySize = (unknown)");
}

} // namespace
} // namespace dravel::fw::frame::debugtop
