// The stage tags that change layer options and wait: "layopt",
// "initabsolute", "wait" (and "waitT"), and "undefined", which stands for
// every tag the registry does not know.
#include <cctype>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// Handlers for tags that finish in one call or hold the scenario for a time. Each gets its
// command's attributes and the elapsed time, and returns 1 when the command is done or 0 to be
// called again. Only the wait returns 0. It does its setup on a call with zero elapsed time, then
// compares the clock with "time" on each call. The layer handlers look layers up through Kag and
// pass over those that do not exist. The table at the end ties tag names to handlers.
constexpr std::int32_t kUndefinedTagLevel = 400;
// What a wait leaves for auto play before the next page may turn.
constexpr std::int32_t kAutoPlayDelay = 400;
constexpr std::int32_t kNumberedLayers = 5;

bool isDecimalDigit(char c)
{
    // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte in a
    // layer name can be.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::int32_t pageOf(const KAGAttributeMap& attributes)
{
    const char* page = findAttribute(attributes, "page");
    return page != nullptr && std::string_view(page) == "back" ? kBackPage : kForePage;
}

// Numbered layers stack by their number: "3" (or "3x") at 3000.
float defaultOrderOfName(const std::string& name)
{
    // Needs a non-empty name that starts with a digit; the caller checks both.
    return static_cast<float>((name.front() - '0') * 1000);
}

} // namespace

int KagScenario::tag_layopt(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    const char* opacity = findAttribute(attributes, "opacity");
    const std::int32_t index = decimalAttribute(attributes, "index", -1);
    const char* name = findAttribute(attributes, "layer");
    if (name == nullptr || *name == '\0') {
        return 1;
    }
    const std::shared_ptr<KAGLayer> layer = Kag::getLayerCstr(name, pageOf(attributes));
    if (layer == nullptr) {
        return 1;
    }
    if (opacity != nullptr) {
        layer->setOpacity(readDecimal(opacity));
    }
    // A missing or negative "index" counts as not given, so a numbered layer falls back to its
    // default order and a named one keeps its order.
    if (index >= 0) {
        layer->setZ(static_cast<float>(index));
    } else if (isDecimalDigit(*name)) {
        layer->setZ(defaultOrderOfName(name));
    }
    const char* visible = findAttribute(attributes, "visible");
    // "false" takes the layer off the stage instead of hiding it; other values change nothing.
    if (visible != nullptr && std::string_view(visible) == "false") {
        Kag::removeLayer(layer);
    }
    return 1;
}

int KagScenario::tag_initabsolute(KagExecContext*, ScenarioData*, int)
{
    for (std::int32_t number = 0; number < kNumberedLayers; ++number) {
        if (const std::shared_ptr<KAGLayer> layer = Kag::getLayer(std::to_string(number), kForePage)) {
            // One step above the default order in "layopt": layer 0 goes to 1000 and layer 4 to
            // 5000.
            layer->setZ(static_cast<float>(1000 * (number + 1)));
        }
    }
    return 1;
}

int KagScenario::tag_wait(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const KAGAttributeMap& attributes = data->attributes();
    const SubSchedule* host = context != nullptr ? context->host : nullptr;
    if (elapsed == 0) {
        logTag(*data);
        if (host != nullptr) {
            context->consumeTime(host->span()->duration());
            // Skipping ends the wait here, before "canskip" is read, so even an unskippable wait
            // gives way.
            if (host->skipping()) {
                return 1;
            }
        }
        autowaitstart_ = 0;
        Kag::setAutoWaitTime(kAutoPlayDelay);
        if (isTrueAttribute(attributes, "elapreset")) {
            // The following calls count their elapsed time from here.
            spantime_ = Kag::now();
        }
    }
    // A jump that entered the span part-way has already spent its offset.
    const std::int64_t entered = host != nullptr ? host->duration() : 0;
    // With "time" 1000 and 300 already spent on entry, the wait is over at 700 elapsed. Without
    // "time" it is over at once.
    const bool over = entered + elapsed >= decimalAttribute(attributes, "time", 0);
    const char* canskip = findAttribute(attributes, "canskip");
    if (canskip != nullptr && (std::string_view(canskip) == "false" || std::string_view(canskip) == "0")) {
        // Only the clock can end this wait; the skip checks below are not reached.
        return over ? 1 : 0;
    }
    if (isSkipping(elapsed, false) || Kag::skipRequest() != 0) {
        return 1;
    }
    return over ? 1 : 0;
}

int KagScenario::tag_undefined(KagExecContext*, ScenarioData* data, int elapsed)
{
    // Only a call with zero elapsed time logs.
    if (elapsed != 0) {
        return 1;
    }
    const char* written = findAttribute(data->attributes(), "__undefined_tag__");
    kagLogV(kUndefinedTagLevel, "KAGParserTag", __LINE__, "未登録のタグ [%s] が呼び出されました。",
            written != nullptr ? written : data->name.c_str());
    logTagAttributes(data->attributes());
    return 1;
}

KagTagFamily stageLayersTags()
{
    // "waitT" has no handler of its own and names "wait" instead; its command type sets it apart.
    static constexpr KagTagRecord kTags[] = {
        {"undefined", nullptr, &KagScenario::tag_undefined, nullptr, KagCommandType::none},
        {"wait", nullptr, &KagScenario::tag_wait, nullptr, KagCommandType::none},
        {"waitT", "wait", nullptr, nullptr, KagCommandType::waitT},
        {"layopt", nullptr, &KagScenario::tag_layopt, nullptr, KagCommandType::none},
        {"initabsolute", nullptr, &KagScenario::tag_initabsolute, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
