// boot_probe [--data DIR] [--script TEXT] [--close-after SECONDS]
//            [--capture-debug-text FILE] [--gl] [--set KEY=VALUE]...
//            [--frames N | --until COND] [--log-level L] [--trace scenes]
// Runs the player with the engine sub-frames following TEXT (as
// "standby=1,logo=-5"; see ScriptedSubFrame.h), the data folder DIR in place
// of the executable's folder, the game stepped by 1/60 s each frame, and
// closes the window as the window manager's button would: after SECONDS,
// after N game frames (start-up and updates), or once COND holds ("ready":
// the game frame has started; "log:TEXT": a log line held TEXT). Each frame's
// debug text lines go to FILE as "<milliseconds since the window was made>
// <line>".
// The host is the one without a window; --gl runs the desktop window (GLFW,
// on the display that DISPLAY names) instead. --set writes a key of
// "dravel.config" for this run ("SECTION.KEY=VALUE", or a key of the game's
// section "zym2"); --log-level sets the log threshold (a level word or a
// number, as the engine's "log_level_threshold"); --trace scenes prints
// "update N: S S.." to stdout for every game update: the scene states the
// root frame dispatched in it, in order.
// Exit codes are the player's (0 normal end, 1 failure); 2 for a usage error.
#include "ProbeApplication.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConfigOverrides.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/util/LogOutput.h"

namespace {

int usage(const std::string& message)
{
    if (!message.empty()) {
        std::fprintf(stderr, "boot_probe: %s\n", message.c_str());
    }
    std::fprintf(stderr,
                 "usage: boot_probe [--data DIR] [--script TEXT] [--close-after SECONDS] "
                 "[--capture-debug-text FILE] [--gl] [--set KEY=VALUE]... [--frames N | --until COND] "
                 "[--log-level L] [--trace scenes]\n");
    return 2;
}

bool parseSeconds(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

bool parseFrames(const std::string& text, int& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out > 0;
}

// The level words and decimal numbers the engine's threshold setting takes
// (it reads any other text as the lowest level).
bool isLogLevel(const std::string& text)
{
    for (const char* word : {"debug", "info", "disp", "warn", "error", "critical"}) {
        if (text == word) {
            return true;
        }
    }
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = boot_probe::ProbeClock::now();
    boot_probe::Options options;
    dravel::fw::frame::SubFrameScripts scripts;
    std::vector<boot_probe::ConfigSetting> settings;
    std::string dataDirectory;
    std::string logLevel;
    auto host = dravel::fw::platform::HostKind::Offscreen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gl") {
            host = dravel::fw::platform::HostKind::Window;
            continue;
        }
        if (i + 1 >= argc) {
            return usage("missing value after " + arg);
        }
        const std::string value = argv[++i];
        if (arg == "--data") {
            dataDirectory = value;
        } else if (arg == "--script") {
            std::string error;
            if (!dravel::fw::frame::parseSubFrameScripts(value, scripts, error)) {
                return usage(error);
            }
        } else if (arg == "--close-after") {
            if (!parseSeconds(value.c_str(), options.closeAfterSeconds)) {
                return usage("bad seconds: " + value);
            }
        } else if (arg == "--capture-debug-text") {
            options.captureFile = value;
        } else if (arg == "--set") {
            boot_probe::ConfigSetting setting;
            if (!boot_probe::parseConfigSetting(value, setting)) {
                return usage("bad setting: " + value);
            }
            settings.push_back(setting);
        } else if (arg == "--frames") {
            if (!parseFrames(value, options.frames)) {
                return usage("bad frame count: " + value);
            }
        } else if (arg == "--until") {
            if (!boot_probe::isUntilCondition(value)) {
                return usage("bad condition: " + value);
            }
            options.until = value;
        } else if (arg == "--trace") {
            if (value != "scenes") {
                return usage("bad trace: " + value);
            }
            options.traceScenes = true;
        } else if (arg == "--log-level") {
            if (!isLogLevel(value)) {
                return usage("bad log level: " + value);
            }
            logLevel = value;
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (options.frames > 0 && !options.until.empty()) {
        return usage("--frames and --until exclude each other");
    }
    for (const auto& [kind, script] : scripts) {
        dravel::fw::frame::setSubFrameScript(kind, script);
    }
    if (!dataDirectory.empty()) {
        dravel::fw::platform::overrideDataDirectory(dataDirectory);
    } else {
        dataDirectory = dravel::fw::platform::getExecutableDirectory();
    }
    if (!logLevel.empty()) {
        // From the start, and kept when the engine reads its configuration.
        dravel::fw::applyLogLevelThreshold(logLevel);
        settings.push_back({"dravel", "log_level_threshold", logLevel});
    }
    std::string configPath;
    if (!settings.empty()) {
        configPath = boot_probe::installConfigSettings(dataDirectory, settings);
        if (configPath.empty()) {
            return 1;
        }
    }

    boot_probe::ProbeApplication::watchForWindow(options.until);
    static boot_probe::ProbeApplication application(options, start);
    dravel::game::applicationInstance = &application;
    const int result = dravel::fw::platform::runProcess(argc, argv, host);
    if (!configPath.empty()) {
        ::unlink(configPath.c_str());
    }
    return result;
}
