// dvtool kag flash --time MS [--repeat N] [--inonly] --at E,...: calls the
// "flushcombo" handler of a pulse of MS (N + 1 pulses) with each elapsed
// time E in turn on an empty stage (null GL backend) and prints
// "<E> <opacity>" of the flash layer, or "<E> removed" once the handler has
// finished and taken the layer away.
#include "kag_flash_commands.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;

constexpr long kMaxFlashMs = 1L << 30;

bool parseFlashElapsed(const std::string& text, std::vector<std::int32_t>& times)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        std::int32_t time = 0;
        if (!parseInt32(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), 0,
                        kMaxFlashMs, time)) {
            return false;
        }
        times.push_back(time);
        if (comma == std::string::npos) {
            return true;
        }
        from = comma + 1;
    }
}

// The flushcombo attributes and elapsed times of the command line.
bool readFlashOptions(const Arguments& args, krkrz::KAGAttributeMap& attributes, std::vector<std::int32_t>& times)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--inonly") {
            attributes.insert_or_assign("inonly", "true");
            continue;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++i];
        std::int32_t number = 0;
        if (args[i - 1] == "--time" && parseInt32(value, -kMaxFlashMs, kMaxFlashMs, number)) {
            attributes.insert_or_assign("time", value);
        } else if (args[i - 1] == "--repeat" && parseInt32(value, 0, kMaxFlashMs, number)) {
            attributes.insert_or_assign("repeatcount", value);
        } else if (args[i - 1] != "--at" || !parseFlashElapsed(value, times)) {
            return false;
        }
    }
    return attributes.count("time") != 0 && !times.empty();
}

} // namespace

std::optional<int> runKagFlashCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "flash") {
        return std::nullopt;
    }
    krkrz::KAGAttributeMap attributes;
    std::vector<std::int32_t> times;
    if (!readFlashOptions(args, attributes, times)) {
        return kExitUsage;
    }
    krkrz::GlBackend::install(nullptr);
    krkrz::KagScenario scenario("flash.ks", krkrz::KagScenario::kNoStartLine, {});
    krkrz::ScenarioData command("flushcombo", attributes);
    const auto& stage = krkrz::KAGService::instance().stateManager();
    for (const std::int32_t elapsed : times) {
        const int done = scenario.tag_flushcombo(nullptr, &command, elapsed);
        const auto layer = stage->layerSet()->findLayer("10", krkrz::kForePage);
        if (done != 0 && layer == nullptr) {
            std::printf("%d removed\n", elapsed);
        } else if (layer != nullptr) {
            std::printf("%d %d\n", elapsed, layer->opacity());
        } else {
            std::printf("%d missing\n", elapsed);
        }
    }
    stage->clearLayers();
    krkrz::ComponentTexture::releaseBuiltIns();
    return kExitOk;
}

} // namespace dvtool
