// The white screen flash: "flushin" fades the flash layer in and keeps it,
// "flushout" fades it out and removes it, "flushcombo" pulses it a number of
// times and removes it, and "flicker" expands into "flushcombo" commands of
// growing repeat counts. All of them work on the fore-page layer "10" that
// shows the built-in "white" picture, and change only its opacity byte.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;

constexpr const char* kFlashName = "10";
constexpr const char* kFlashPicture = "white";
constexpr std::int32_t kFlashOrder = 9999;
constexpr std::int32_t kDefaultTime = 100;
constexpr std::int32_t kDefaultPeak = 224;
constexpr std::int32_t kDefaultFlickerHalf = 100;
// A "flicker" inserts one command per count; a script count beyond this
// would flood the span with commands (and overflow the sum of the counts).
constexpr std::int32_t kMaxFlickerCount = 1000;
constexpr std::int32_t kFlickerWarnLevel = 300;

LayerRef findFlashLayer(KAGService& service)
{
    return service.stateManager()->layerSet()->findLayer(kFlashName, kForePage);
}

LayerRef flashLayer(KAGService& service, std::int32_t order)
{
    if (LayerRef layer = findFlashLayer(service)) {
        return layer;
    }
    LayerRef layer = service.stateManager()->layerSet()->createLayer(kFlashPicture, kPictureLayerKind, kFlashName);
    layer->setBack(false);
    layer->setVisible(true);
    layer->setZ(static_cast<float>(order));
    return layer;
}

// Single-precision level, truncated toward zero and clamped to a byte; the
// clamp comes first so that a huge script peak cannot overflow the cast.
std::int32_t opacityByte(float level)
{
    return static_cast<std::int32_t>(std::clamp(level, 0.0f, 255.0f));
}

// Position inside the current pulse, 0 to below 1; a triangle peaking at
// the middle unless the pulse only ramps up.
float pulseLevel(std::int32_t elapsed, std::int32_t time, bool rampOnly)
{
    float x = static_cast<float>(elapsed % time) / static_cast<float>(time);
    if (!rampOnly) {
        x = x > 0.5f ? (1.0f - x) * 2.0f : x * 2.0f;
    }
    return x;
}

void insertFlushCombos(KagExecContext& context, const KAGAttributeMap& attributes)
{
    std::int32_t count = decimalAttribute(attributes, "count", 1);
    if (count < 1) {
        return;
    }
    if (count > kMaxFlickerCount) {
        kagLogV(kFlickerWarnLevel, __FILE__, __LINE__, "flicker: count %d above %d; %d pulses", count, kMaxFlickerCount,
                kMaxFlickerCount);
        count = kMaxFlickerCount;
    }
    const char* timeText = findAttribute(attributes, "time");
    std::int64_t half = timeText != nullptr ? readDecimal(timeText) / 2 : kDefaultFlickerHalf;
    const std::int64_t sum = static_cast<std::int64_t>(count) * (count + 1) / 2;
    const bool accelerate = isTrueAttribute(attributes, "isaccel");
    if (!accelerate) {
        half /= count;
    }
    const char* index = findAttribute(attributes, "index");
    auto at = std::next(context.host->cursor());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t time = accelerate ? half * (count - i) / sum : half;
        KAGAttributeMap combo;
        combo.insert_or_assign("time", std::to_string(time));
        combo.insert_or_assign("repeatcount", std::to_string(i));
        if (isTrueAttribute(attributes, "inonly")) {
            combo.insert_or_assign("inonly", "true");
        }
        if (index != nullptr && *index != '\0') {
            combo.insert_or_assign("index", index);
        }
        if (isTrueAttribute(attributes, "islockpos")) {
            combo.insert_or_assign("islockpos", "true");
        }
        at = std::next(context.insertCommand(at, ScenarioData("flushcombo", std::move(combo))));
    }
}

} // namespace

int KagScenario::tag_flushcombo(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const std::int32_t time = decimalAttribute(attributes, "time", kDefaultTime);
    const std::int64_t pulses = static_cast<std::int64_t>(decimalAttribute(attributes, "repeatcount", 0)) + 1;
    const std::int32_t peak = decimalAttribute(attributes, "opacity", kDefaultPeak);
    const LayerRef layer = flashLayer(stageOf(context), decimalAttribute(attributes, "index", kFlashOrder));
    // A pulse without length has nothing to show: the flash is over.
    if (time <= 0) {
        Kag::removeLayer(layer);
        return 1;
    }
    const float x = pulseLevel(elapsed, time, isTrueAttribute(attributes, "inonly"));
    layer->setOpacity(opacityByte(static_cast<float>(peak) * x));
    if (elapsed >= static_cast<std::int64_t>(time) * pulses) {
        Kag::removeLayer(layer);
        return 1;
    }
    return 0;
}

int KagScenario::tag_flushin(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const std::int32_t time = decimalAttribute(data->attributes(), "time", kDefaultTime);
    const LayerRef layer = flashLayer(stageOf(context), kFlashOrder);
    // Without a fade length the flash is fully in at once.
    const float level = time > 0 ? static_cast<float>(elapsed) / static_cast<float>(time) * 255.0f : 255.0f;
    layer->setOpacity(opacityByte(level));
    return elapsed >= time ? 1 : 0;
}

int KagScenario::tag_flushout(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const LayerRef layer = findFlashLayer(stageOf(context));
    if (layer == nullptr) {
        return 1;
    }
    const std::int32_t time = decimalAttribute(data->attributes(), "time", kDefaultTime);
    if (time > 0) {
        layer->setOpacity(opacityByte((1.0f - static_cast<float>(elapsed) / static_cast<float>(time)) * 255.0f));
    }
    if (elapsed >= time) {
        Kag::removeLayer(layer);
        return 1;
    }
    return 0;
}

int KagScenario::tag_flicker(KagExecContext* context, ScenarioData* data, int)
{
    if (context != nullptr && context->host != nullptr) {
        insertFlushCombos(*context, data->attributes());
    }
    return 1;
}

KagTagFamily stageFlashTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"flushcombo", nullptr, &KagScenario::tag_flushcombo, nullptr, KagCommandType::none},
        {"simpleflush", "flushcombo", nullptr, nullptr, KagCommandType::none},
        {"flicker", nullptr, &KagScenario::tag_flicker, nullptr, KagCommandType::none},
        {"flickerT", "flicker", nullptr, nullptr, KagCommandType::none},
        {"flushin", nullptr, &KagScenario::tag_flushin, nullptr, KagCommandType::none},
        {"flushout", nullptr, &KagScenario::tag_flushout, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
