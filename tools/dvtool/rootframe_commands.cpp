// dvtool rootframe: constructs the engine root frame without a window for a
// given executable and data directory, reads the engine configuration the
// way start-up does, and prints what the frame found.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Command.h"
#include "fw/frame/MainFrame_local.h"
#include "fw/platform/null/NullHost.h"

namespace dvtool {
namespace {

// Builds the root frame on a host that has no window, lets it read the engine configuration and
// prints the resulting fields. Both directories must be given, since the host is made from them
// before the frame exists. The values are printed after the configuration has been read, so they
// show its effect.
int runRootframe(const Arguments& args);

const Command kRootframe{"rootframe", "--exe-dir DIR --data DIR",
                         "constructs the root frame without a window, reads dravel.config and prints the version "
                         "text, server environment, data path and memory level; the log goes to stderr",
                         runRootframe};
const RegisterCommand kRegisterRootframe(kRootframe);

int runRootframe(const Arguments& args)
{
    dravel::fw::platform::HostEnvironment directories;
    bool haveExecutable = false;
    bool haveData = false;
    // Options are taken in pairs, so an odd word count is refused. When an option is repeated, the
    // last value wins.
    for (std::size_t next = 0; next < args.size(); next += 2) {
        if (next + 1 >= args.size()) return usageError(kRootframe);
        if (args[next] == "--exe-dir") {
            directories.executableDirectory = args[next + 1];
            haveExecutable = true;
        } else if (args[next] == "--data") {
            directories.dataDirectory = args[next + 1];
            haveData = true;
        } else {
            return usageError(kRootframe);
        }
    }
    // The flags record that an option was given, so an empty directory text still counts as given.
    if (!haveExecutable || !haveData) return usageError(kRootframe);

    // Attached before the host and frame are made, so that what they log while being built also
    // reaches stderr.
    attachStderrSink();
    dravel::fw::platform::NullHost host(directories);
    // The frame is built on the host and is declared after it, so it is destroyed first.
    auto frame = std::make_unique<dravel::fw::frame::MainFrameLocal>(host);
    frame->readEngineConfiguration();
    std::printf("version: %s\n", frame->versionText());
    std::printf("serverenv: %s\n", frame->serverenv_.c_str());
    std::printf("workdir: %s\n", frame->workDir_.c_str());
    std::printf("memory_level: %d\n", frame->memoryLevel_);
    std::printf("debug_mode: %s\n", frame->debugMode_ ? "true" : "false");
    std::printf("disp_debug_string: %s\n", frame->dispDebugString_ ? "true" : "false");
    return kExitOk;
}

} // namespace
} // namespace dvtool
