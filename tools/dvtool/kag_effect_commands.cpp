// dvtool kag shock --time MS --count N --amp X,Y --at T,...: a shock of MS
// with the angle N x pi and amplitudes X, Y over a fore base layer and the
// fore picture layer "1" (built-in pictures, null GL backend); after one
// shock step at each time T (ms after the start) prints
// "<T> base <x> <y> image <x> <y>", the layers' shake offsets.
// dvtool kag quake --height H --vmax V --hmax V: the amplitudes a quake
// takes on an H-high screen, "vamp <v> hamp <h>".
#include "kag_effect_commands.h"

#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

constexpr long kMaxMs = 1L << 30;
constexpr long kMaxAmplitude = 1L << 20;

// "--name value" pairs; each name must be one of `names`.
bool readEffectOptions(const Arguments& args, const std::vector<std::string>& names, std::vector<std::string>& values)
{
    values.assign(names.size(), std::string());
    for (std::size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return false;
        }
        bool known = false;
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (args[i] == names[n]) {
                values[n] = args[i + 1];
                known = true;
            }
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

bool parseShockTimes(const std::string& text, std::vector<std::int32_t>& times)
{
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::int32_t time = 0;
        if (!parseInt32(item, 0, kMaxMs, time)) {
            return false;
        }
        times.push_back(time);
        if (comma == std::string::npos) {
            return true;
        }
        from = comma + 1;
    }
    return false;
}

std::shared_ptr<krkrz::KAGLayer> addShockLayer(std::int32_t kind, const char* name)
{
    const auto layer = krkrz::KAGService::instance().stateManager()->layerSet()->createLayer(nullptr, kind, name);
    layer->setImageTexture(krkrz::ComponentTexture::makeWhite(), 0, 0);
    return layer;
}

int runShock(const Arguments& args)
{
    std::vector<std::string> values;
    std::int32_t time = 0;
    std::int32_t count = 0;
    std::int32_t ampX = 0;
    std::int32_t ampY = 0;
    std::string first;
    std::string second;
    std::vector<std::int32_t> times;
    if (!readEffectOptions(args, {"--time", "--count", "--amp", "--at"}, values) ||
        !parseInt32(values[0], 1, kMaxMs, time) || !parseInt32(values[1], 0, 1000, count) ||
        !splitPair(values[2], ',', first, second) || !parseInt32(first, -kMaxAmplitude, kMaxAmplitude, ampX) ||
        !parseInt32(second, -kMaxAmplitude, kMaxAmplitude, ampY) || !parseShockTimes(values[3], times)) {
        return kExitUsage;
    }
    krkrz::GlBackend::install(nullptr);
    const auto base = addShockLayer(krkrz::kBaseLayerKind, "base");
    const auto image = addShockLayer(krkrz::kPictureLayerKind, "1");
    const std::int32_t start = Kag::now();
    Kag::startShock(time, static_cast<float>(count) * std::numbers::pi_v<float>, ampX, ampY, std::string(), false,
                    false, false, false);
    for (const std::int32_t at : times) {
        Kag::setNow(start + at);
        Kag::stepShock();
        std::printf("%d base %g %g image %g %g\n", at, static_cast<double>(base->shakeOffset().x),
                    static_cast<double>(base->shakeOffset().y), static_cast<double>(image->shakeOffset().x),
                    static_cast<double>(image->shakeOffset().y));
    }
    krkrz::KAGService::instance().stateManager()->clearLayers();
    krkrz::ComponentTexture::releaseBuiltIns();
    return kExitOk;
}

int runQuake(const Arguments& args)
{
    std::vector<std::string> values;
    std::int32_t height = 0;
    std::int32_t vmax = 0;
    std::int32_t hmax = 0;
    if (!readEffectOptions(args, {"--height", "--vmax", "--hmax"}, values) ||
        !parseInt32(values[0], 1, krkrz::ComponentTexture::kMaxSide, height) ||
        !parseInt32(values[1], -kMaxAmplitude, kMaxAmplitude, vmax) ||
        !parseInt32(values[2], -kMaxAmplitude, kMaxAmplitude, hmax)) {
        return kExitUsage;
    }
    krkrz::Renderer::setWindowSize(height * 16 / 9, height);
    Kag::startQuake(0, vmax, hmax, std::string());
    const std::shared_ptr<krkrz::KAGTransQuake> quake = Kag::currentQuake();
    std::printf("vamp %d hamp %d\n", quake->vamp(), quake->hamp());
    Kag::stopQuake();
    return kExitOk;
}

} // namespace

std::optional<int> runKagEffectCommand(const Arguments& args)
{
    if (args.empty() || (args[0] != "shock" && args[0] != "quake")) {
        return std::nullopt;
    }
    return args[0] == "shock" ? runShock(args) : runQuake(args);
}

} // namespace dvtool
