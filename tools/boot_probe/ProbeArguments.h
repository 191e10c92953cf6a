#pragma once
// The probe's command line (main.cpp's header lists the options).
#include <cstdint>
#include <string>
#include <vector>

#include "ConfigOverrides.h"
#include "ProbeApplication.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/platform/ProcessEntry.h"

namespace boot_probe {

struct ProbeArguments {
    Options options;
    dravel::fw::frame::SubFrameScripts scripts;
    std::vector<config_overrides::ConfigSetting> settings;
    std::string dataDirectory;
    std::string logLevel;
    dravel::fw::platform::HostKind host = dravel::fw::platform::HostKind::Offscreen;
    // The shot files in the order they are taken, and the goldens to
    // compare them with.
    std::vector<std::string> shots;
    std::vector<std::string> goldens;
    int tolerance = 0;
    // --utc: where the wall clock starts (milliseconds since 1970), or -1
    // for the system's clock.
    std::int64_t utcStartMs = -1;
};

// False with `error` saying what is wrong (a usage error).
bool parseProbeArguments(int argc, char** argv, ProbeArguments& out, std::string& error);

} // namespace boot_probe
