// The quake and shock tags: the screen quake (a decaying jitter of the
// whole stage), the layer quake (a jitter of single layers until stopped),
// the shock (a damped swing of the layers) with their waits and stops, and
// the lock that keeps the text window shown at a scenario's end. The motion
// itself is the runtime's (Kag_quake.cpp, KAGTransQuake, the layers' frame
// update); these handlers only start, test and stop it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// Scripts give amplitudes for a screen this many pixels high.
constexpr double kQuakeScriptHeight = 600.0;
constexpr std::int32_t kShockDefaultTime = 1000;
constexpr std::int32_t kShockDefaultCount = 2;
// Bit 0 of the host schedule's flags: the span runs on the way to a jump.
constexpr std::uint32_t kQuakeSeekingFlag = 1u;

KAGStateManager<KAGLayer>& quakeStage(KAGService& service)
{
    return *service.stateManager();
}

std::string quakeText(const KAGAttributeMap& attributes, const char* key)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? value : "";
}

bool onTheWayToJump(const KagExecContext* context)
{
    return (scheduleFlags(context) & kQuakeSeekingFlag) != 0;
}

// trunc(v x s) with s = trunc(screen height) / 600.
std::int32_t scaledShockAmplitude(std::int32_t value)
{
    const double s = std::trunc(static_cast<double>(Renderer::values().screenHeight)) / kQuakeScriptHeight;
    const double scaled = std::trunc(static_cast<double>(value) * s);
    return static_cast<std::int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

bool screenQuakeListed()
{
    const auto& animations = Kag::moduleState().animations;
    return std::any_of(animations.begin(), animations.end(), [](const std::shared_ptr<IKAGTransAnimation>& animation) {
        return animation != nullptr && animation->asQuake() != nullptr;
    });
}

void startLayerQuake(KAGLayer& layer, std::int32_t hmax, std::int32_t vmax)
{
    layer.startShake(hmax, vmax);
}

} // namespace

int KagScenario::tag_quake(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed != 0) {
        return 1;
    }
    logTag(*data);
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t time = decimalAttribute(attributes, "time", 0);
    // A timed quake met while seeking a jump target would already be over.
    if (onTheWayToJump(context) && time != 0) {
        return 1;
    }
    Kag::startQuake(time, decimalAttribute(attributes, "vmax", 0), decimalAttribute(attributes, "hmax", 0),
                    quakeText(attributes, "ignore"));
    return 1;
}

int KagScenario::tag_wq(KagExecContext*, ScenarioData*, int)
{
    if (!Kag::checkPlayMode()) {
        return 1;
    }
    return screenQuakeListed() ? 0 : 1;
}

int KagScenario::tag_stopquake(KagExecContext*, ScenarioData*, int)
{
    Kag::stopQuake();
    return 1;
}

int KagScenario::tag_lquake(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const char* pageWord = findAttribute(attributes, "page");
    const std::int32_t page = pageWord != nullptr && std::string_view(pageWord) == "back" ? kBackPage : kForePage;
    const std::int32_t vmax = decimalAttribute(attributes, "vmax", 0);
    const std::int32_t hmax = decimalAttribute(attributes, "hmax", 0);
    if (const char* storage = findAttribute(attributes, "storage")) {
        if (const auto layer = quakeStage(stageOf(context)).findPictureLayerByStorage(storage, page, true)) {
            startLayerQuake(*layer, hmax, vmax);
        }
    }
    if (const char* name = findAttribute(attributes, "layer")) {
        if (const auto layer = quakeStage(stageOf(context)).getLayer(name, page)) {
            startLayerQuake(*layer, hmax, vmax);
        }
    }
    return 1;
}

int KagScenario::tag_stoplquake(KagExecContext* context, ScenarioData* data, int)
{
    const char* name = findAttribute(data->attributes(), "layer");
    if (name == nullptr || std::string_view(name) != "all") {
        return 1;
    }
    for (const std::shared_ptr<KAGLayer>& layer : quakeStage(stageOf(context)).layerSet()->layers()) {
        layer->stopShake();
    }
    return 1;
}

int KagScenario::tag_shock(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed != 0) {
        return 1;
    }
    logTag(*data);
    const KAGAttributeMap& attributes = data->attributes();
    std::int32_t time = decimalAttribute(attributes, "time", kShockDefaultTime);
    const std::int32_t vertical = scaledShockAmplitude(decimalAttribute(attributes, "vmax", 0));
    const std::int32_t horizontal = scaledShockAmplitude(decimalAttribute(attributes, "hmax", 0));
    // In the first layer mode the script's vertical value swings sideways.
    const bool firstMode = quakeStage(stageOf(context)).storymode_ == 0;
    std::int32_t ax = firstMode ? vertical : horizontal;
    std::int32_t ay = firstMode ? horizontal : vertical;
    if (time <= 0) {
        // Recorded still and over by the next step: the runtime's step
        // leaves a shock of no length recorded for good (so "wshock" would
        // never end), and one of negative length swings ever wider.
        time = 1;
        ax = 0;
        ay = 0;
    }
    const std::int32_t count = decimalAttribute(attributes, "count", kShockDefaultCount);
    const float strength = static_cast<float>(count) * std::numbers::pi_v<float>;
    const auto on = [&attributes](const char* key) { return decimalAttribute(attributes, key, 0) != 0; };
    Kag::startShock(time, strength, ax, ay, quakeText(attributes, "ignore"), on("usemargin"), on("bottommargin"),
                    on("sidemargin"), on("topbottommargin"));
    return 1;
}

int KagScenario::tag_shockT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_shock(context, data, elapsed);
}

int KagScenario::tag_wshock(KagExecContext*, ScenarioData*, int)
{
    return Kag::moduleState().stage.shockStart <= 0 ? 1 : 0;
}

int KagScenario::tag_locktextshowing(KagExecContext* context, ScenarioData*, int)
{
    hostOf(context).storyState().textShowingLock = true;
    return 1;
}

KagTagFamily storyQuakeTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"quake", nullptr, &KagScenario::tag_quake, nullptr, KagCommandType::quake},
        {"quakeT", "quake", nullptr, nullptr, KagCommandType::quake},
        {"stopquake", nullptr, &KagScenario::tag_stopquake, nullptr, KagCommandType::stopquake},
        {"shock", nullptr, &KagScenario::tag_shock, nullptr, KagCommandType::none},
        {"shockT", nullptr, &KagScenario::tag_shockT, nullptr, KagCommandType::none},
        {"wshock", nullptr, &KagScenario::tag_wshock, nullptr, KagCommandType::none},
        {"lquake", nullptr, &KagScenario::tag_lquake, nullptr, KagCommandType::none},
        {"stoplquake", nullptr, &KagScenario::tag_stoplquake, nullptr, KagCommandType::none},
        {"wq", nullptr, &KagScenario::tag_wq, nullptr, KagCommandType::none},
        {"locktextshowing", nullptr, &KagScenario::tag_locktextshowing, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
