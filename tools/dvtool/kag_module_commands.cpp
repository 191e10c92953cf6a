// dvtool kag clock [--fixed] --dt S --frames N: advances the Kag module's
// scenario clock N frames of S seconds each (in fixed-step mode with
// --fixed) from its start values and prints three lines, one value per
// frame: "delta ..." (the milliseconds each frame added), "stepped ..." (1
// when the frame counted, 0 when the fixed-step mode skipped it) and
// "time ..." (the clock after the frame).
#include "kag_module_commands.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/module/Kag.h"

namespace dvtool {
namespace {

constexpr std::int32_t kMaxFrames = 100000;

struct ClockOptions {
    bool fixed = false;
    float seconds = -1.0f;
    std::int32_t frames = -1;
};

bool parseClockOptions(const Arguments& args, ClockOptions& options)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--fixed") {
            options.fixed = true;
        } else if (args[i] == "--dt" && i + 1 < args.size()) {
            if (!parseFloat(args[++i], options.seconds) || !std::isfinite(options.seconds) || options.seconds < 0) {
                return false;
            }
        } else if (args[i] == "--frames" && i + 1 < args.size()) {
            if (!parseInt32(args[++i], 1, kMaxFrames, options.frames)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return options.seconds >= 0 && options.frames > 0;
}

void printLine(const char* name, const std::vector<long long>& values)
{
    std::string line = name;
    for (const long long value : values) {
        line += " " + std::to_string(value);
    }
    std::printf("%s\n", line.c_str());
}

} // namespace

std::optional<int> runKagModuleCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "clock") {
        return std::nullopt;
    }
    ClockOptions options;
    if (!parseClockOptions(args, options)) {
        return kExitUsage;
    }
    namespace Kag = mirel::app::krkrz::Kag;
    std::vector<long long> deltas;
    std::vector<long long> stepped;
    std::vector<long long> times;
    for (std::int32_t frame = 0; frame < options.frames; ++frame) {
        Kag::advanceClock(options.seconds, options.fixed);
        deltas.push_back(Kag::frameStep());
        stepped.push_back(Kag::stepped());
        times.push_back(Kag::now());
    }
    printLine("delta", deltas);
    printLine("stepped", stepped);
    printLine("time", times);
    return kExitOk;
}

} // namespace dvtool
