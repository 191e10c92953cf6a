// dvtool game debugcfg KEY=VALUE..: a game main frame reads the given keys
// as its start-up does (with fresh game-data roots for the progress keys)
// and prints the time scale, the launch jump and the text divisor it kept.
#include "game_debugcfg_commands.h"

#include <cstdio>
#include <string>

#include "GameDataRootsScope.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/DebugConfig.h"
#include "game/app/frame/MainFrame.h"

namespace dvtool {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

constexpr const char* kApplicationSection = "zym2";
constexpr std::int32_t kFrameWidth = 1280;
constexpr std::int32_t kFrameHeight = 720;

// "KEY=VALUE" as a configuration line; false for a key the file syntax
// cannot hold or a value spanning lines.
bool toConfigLine(const std::string& argument, std::string& line)
{
    const std::size_t equals = argument.find('=');
    if (equals == 0 || equals == std::string::npos) {
        return false;
    }
    const std::string key = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);
    if (key.find_first_of(" \t{}:=") != std::string::npos || value.find_first_of("\r\n{}") != std::string::npos) {
        return false;
    }
    line = "    " + key + ": " + value + "\n";
    return true;
}

// The application section for one run; the configuration is released and
// the section unnamed again at the end.
class ConfigScope {
public:
    explicit ConfigScope(const std::string& text)
    {
        DravelConfig::unload();
        loaded_ = DravelConfig::load(text);
        DravelConfig::setAppSectionName(kApplicationSection);
    }
    ~ConfigScope()
    {
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
    }
    ConfigScope(const ConfigScope&) = delete;
    ConfigScope& operator=(const ConfigScope&) = delete;
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

} // namespace

int game::debugcfg(const Arguments& args)
{
    std::string text = std::string(kApplicationSection) + " {\n";
    for (const std::string& argument : args) {
        std::string line;
        if (!toConfigLine(argument, line)) {
            return kExitUsage;
        }
        text += line;
    }
    text += "}\n";

    // The start-up log and the divisor warning go to stderr.
    attachStderrSink();
    const ConfigScope config(text);
    if (!config.loaded()) {
        return failure("the keys do not parse as a configuration");
    }
    const GameDataRootsScope roots;
    mirel::app::frame::MainFrame frame(kFrameWidth, kFrameHeight);
    frame.loadDebugConfig();
    mirel::app::frame::applyDebugProgressKeys();
    std::printf("rate=%g launch=%d,%d,%d,%d divisor=%d\n", static_cast<double>(frame.speedRate()), frame.launchRoute(),
                frame.launchDay(), frame.launchIndex(), frame.launchLine(), frame.resolutionDivisor_);
    return kExitOk;
}

} // namespace dvtool
