// dvtool kag layer-frames and kag falldown: a runtime layer's frame update
// and the falldown set-up from the command line.
//
// "layer-frames --delay MS --step MS --frames N" runs N frame updates of a
// layer whose lifetime is MS (the KAG clock advancing by the step each
// frame) and prints their results ("true" or "false") on one line.
// "falldown --duration MS --seed S" prepares a falldown of a 800 x 600
// picture with the generator seeded by S and prints how many pieces start
// in each sixteenth of the duration.
#include <cstdio>
#include <memory>
#include <string>

#include "NumberArgs.h"
#include "kag_frame_commands.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::KAGLayer;
namespace Kag = mirel::app::krkrz::Kag;

// Reads "--name value" pairs into the named numbers; false for anything else.
bool readOptions(const Arguments& args, std::initializer_list<std::pair<const char*, std::int32_t*>> options)
{
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return false;
        }
        bool known = false;
        for (const auto& [name, value] : options) {
            if (args[i] == name) {
                known = parseInt32(args[i + 1], 0, 1 << 30, *value);
                break;
            }
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

int runLayerFrames(const Arguments& args)
{
    std::int32_t delay = -1;
    std::int32_t step = -1;
    std::int32_t frames = -1;
    if (!readOptions(args, {{"--delay", &delay}, {"--step", &step}, {"--frames", &frames}}) || delay < 0 || step < 0 ||
        frames < 1 || frames > 100000) {
        return kExitUsage;
    }
    KAGLayer layer(1, "0");
    layer.delayBy(delay);
    Kag::setFrameStep(step);
    std::string line;
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        Kag::setNow(Kag::now() + step);
        line += (frame == 0 ? "" : " ");
        line += layer.updateFrame(true) ? "true" : "false";
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runFalldown(const Arguments& args)
{
    std::int32_t duration = -1;
    std::int32_t seed = 1;
    if (!readOptions(args, {{"--duration", &duration}, {"--seed", &seed}}) || duration < 16) {
        return kExitUsage;
    }
    mirel::app::krkrz::KagRandom::seed(static_cast<std::uint32_t>(seed));
    KAGLayer layer(1, "0");
    constexpr std::int32_t kStart = 1;
    auto picture = std::make_shared<mirel::app::krkrz::ComponentTexture>("picture", 800, 600);
    layer.startFalldown(duration, kStart, picture, picture);
    std::int32_t counts[16] = {};
    const double sixteenthMs = duration * 0.0625;
    for (const mirel::app::krkrz::FalldownPiece& piece : layer.falldownPieces()) {
        const auto sixteenth = static_cast<std::int32_t>((piece.starttime - kStart) / sixteenthMs);
        if (sixteenth < 0 || sixteenth > 15) {
            return failure("a piece starts outside the duration");
        }
        ++counts[sixteenth];
    }
    for (int i = 0; i < 16; ++i) {
        std::printf(i == 0 ? "%d" : " %d", counts[i]);
    }
    std::printf("\n");
    return kExitOk;
}

} // namespace

std::optional<int> runKagFrameCommand(const Arguments& args)
{
    if (args.empty()) {
        return std::nullopt;
    }
    if (args[0] == "layer-frames") {
        return runLayerFrames(args);
    }
    if (args[0] == "falldown") {
        return runFalldown(args);
    }
    return std::nullopt;
}

} // namespace dvtool
