// boot_probe [--data DIR] [--script TEXT] [--close-after SECONDS]
//            [--capture-debug-text FILE]
// Runs the player's host with the engine sub-frames following TEXT (as
// "standby=1,logo=-5"; see ScriptedSubFrame.h), the data folder DIR in place
// of the executable's folder, a window close after SECONDS and each frame's
// debug text lines written to FILE as "<milliseconds since the window was
// made> <line>".
// Exit codes are the player's (0 normal end, 1 failure); 2 for a usage error.
#include "ProbeApplication.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/ProcessEntry.h"

namespace {

int usage(const std::string& message)
{
    if (!message.empty()) {
        std::fprintf(stderr, "boot_probe: %s\n", message.c_str());
    }
    std::fprintf(stderr,
                 "usage: boot_probe [--data DIR] [--script TEXT] [--close-after SECONDS] "
                 "[--capture-debug-text FILE]\n");
    return 2;
}

bool parseSeconds(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = boot_probe::ProbeClock::now();
    boot_probe::Options options;
    dravel::fw::frame::SubFrameScripts scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage("missing value after " + arg);
        }
        const char* value = argv[++i];
        if (arg == "--data") {
            dravel::fw::platform::overrideDataDirectory(value);
        } else if (arg == "--script") {
            std::string error;
            if (!dravel::fw::frame::parseSubFrameScripts(value, scripts, error)) {
                return usage(error);
            }
        } else if (arg == "--close-after") {
            if (!parseSeconds(value, options.closeAfterSeconds)) {
                return usage("bad seconds: " + std::string(value));
            }
        } else if (arg == "--capture-debug-text") {
            options.captureFile = value;
        } else {
            return usage("unknown option " + arg);
        }
    }
    for (const auto& [kind, script] : scripts) {
        dravel::fw::frame::setSubFrameScript(kind, script);
    }

    boot_probe::ProbeApplication::watchForWindow();
    static boot_probe::ProbeApplication application(options, start);
    dravel::game::applicationInstance = &application;
    return dravel::fw::platform::runProcess(argc, argv, dravel::fw::platform::HostKind::Offscreen);
}
