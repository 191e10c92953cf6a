// The transition presets: a whole scene change in one tag. Each covers the
// screen (a fade to black, or a blackout through a rule picture), holds it
// for a time the reader cannot cut short and reveals the new picture or the
// current one again, by inserting three ordinary commands behind itself.
// Rule pictures come from the "rule" section of the KAG configuration.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kShutterFromLeft = "RULE_SHUTTER_FROM_L";
constexpr const char* kShutterFromBottom = "RULE_SHUTTER_FROM_B";
constexpr const char* kShutterFromTop = "RULE_SHUTTER_FROM_T";
constexpr const char* kCurtainFromLeft = "RULE_CURTAIN_FROM_L";
constexpr const char* kRun = "RULE_RUN";

constexpr const char* kVague = "128";
constexpr const char* kRunVague = "96";

// The rule picture configured under `key`; empty when there is none.
std::string presetRule(const char* key)
{
    return KAGConfig::getString("rule", key);
}

bool presetHasHost(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr;
}

bool presetSkipping(const KagExecContext* context)
{
    return presetHasHost(context) && context->host->skipping();
}

// A hold the reader cannot skip, timed from its own start.
KAGAttributeMap unskippableHold(const char* time)
{
    KAGAttributeMap hold;
    hold.insert_or_assign("time", time);
    hold.insert_or_assign("canskip", "0");
    hold.insert_or_assign("elapreset", "true");
    return hold;
}

// A change through a rule picture: "time", "rule" and "vague".
KAGAttributeMap ruleChange(const char* time, const char* ruleKey, const char* vague)
{
    KAGAttributeMap step;
    step.insert_or_assign("time", time);
    step.insert_or_assign("rule", presetRule(ruleKey));
    step.insert_or_assign("vague", vague);
    return step;
}

KAGAttributeMap withAttribute(KAGAttributeMap map, const char* key, std::string value)
{
    map.insert_or_assign(key, std::move(value));
    return map;
}

// The background on the fore page now, by its picture name without the last
// extension: these presets reveal it again.
std::string currentBackgroundPicture(KAGService& service)
{
    const std::shared_ptr<KAGStateManager<KAGLayer>>& manager = service.stateManager();
    if (manager == nullptr || manager->foreBase() == nullptr) {
        return {};
    }
    return removeFileExtension(manager->foreBase()->storage());
}

// Cover, hold and reveal, in this order behind the preset.
void insertCoverHoldReveal(KagExecContext* context, const ScenarioData& cover, const ScenarioData& hold,
                           const ScenarioData& reveal)
{
    if (presetHasHost(context)) {
        insertCommandsBehind(*context, {&cover, &hold, &reveal});
    }
}

// The text window starts fading out through the "textoff" handler run on
// the preset's own command (its log line, its "time"); the cover does not
// wait for it.
void startTextWindowFadeOut(KagScenario& scenario, KagExecContext* context, ScenarioData* data, int elapsed)
{
    scenario.tag_textoff(context, data, elapsed);
}

// The presets revealed by a "bg" of the preset's own attributes, which
// hides and shows the text window itself around the reveal. The reveal's
// timing is written into the preset's command and stays there.
void queueBackgroundRevealed(KagScenario& scenario, KagExecContext* context, ScenarioData* data,
                             KAGAttributeMap& attributes, int elapsed, const char* ruleKey, std::int32_t coverTime,
                             std::int32_t holdTime, std::int32_t revealTime)
{
    if (!presetSkipping(context)) {
        startTextWindowFadeOut(scenario, context, data, elapsed);
    }
    const ScenarioData cover(
        "fadein", withAttribute(ruleChange(std::to_string(coverTime).c_str(), ruleKey, kVague), "file", "black"));
    const ScenarioData hold("wait", unskippableHold(std::to_string(holdTime).c_str()));
    attributes.insert_or_assign("time", std::to_string(revealTime));
    attributes.insert_or_assign("rule", presetRule(ruleKey));
    attributes.insert_or_assign("vague", kVague);
    const ScenarioData reveal("bg", attributes);
    insertCoverHoldReveal(context, cover, hold, reveal);
}

// "a2a" and "a2a_fast": revealed by a "fadein" of the preset's "file"; no
// "bg" follows, so the text window stays hidden.
void queuePictureRevealed(KagScenario& scenario, KagExecContext* context, ScenarioData* data,
                          KAGAttributeMap& attributes, int elapsed, bool fast)
{
    const ScenarioData cover =
        fast ? ScenarioData("blackout", ruleChange("800", kShutterFromBottom, kVague))
             : ScenarioData("fadein", withAttribute(ruleChange("800", kRun, kRunVague), "file", "black"));
    const ScenarioData hold("wait", unskippableHold(fast ? "1300" : "1500"));
    // Read as the map's element: a preset without "file" gets an empty one.
    const std::string file = attributes["file"];
    const ScenarioData reveal("fadein",
                              withAttribute(ruleChange(fast ? "800" : "1000", kShutterFromLeft, kVague), "file", file));
    if (fast) {
        attributes.insert_or_assign("time", "800");
    }
    if (!presetSkipping(context)) {
        startTextWindowFadeOut(scenario, context, data, elapsed);
    }
    insertCoverHoldReveal(context, cover, hold, reveal);
}

} // namespace

void KagScenario::queueI2iSequence(KagExecContext* context, ScenarioData* data, int elapsed, std::int32_t coverTime,
                                   std::int32_t holdTime, std::int32_t revealTime)
{
    queueBackgroundRevealed(*this, context, data, data->mutableAttributes(), elapsed, kShutterFromLeft, coverTime,
                            holdTime, revealTime);
}

void KagScenario::queueI2oFastSequence(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queueBackgroundRevealed(*this, context, data, data->mutableAttributes(), elapsed, kCurtainFromLeft, 800, 600, 900);
}

void KagScenario::queuePastTimeSequence(KagExecContext* context, ScenarioData* data, int elapsed, const char* coverTime,
                                        const char* holdTime, bool isLong)
{
    const std::string picture = currentBackgroundPicture(stageOf(context));
    KAGAttributeMap crossfade;
    crossfade.insert_or_assign("time", coverTime);
    crossfade.insert_or_assign("method", "crossfade");
    crossfade.insert_or_assign("vague", kVague);
    KAGAttributeMap revealMap =
        withAttribute(ruleChange(coverTime, isLong ? kShutterFromTop : kShutterFromBottom, kVague), "file", picture);
    if (const char* texton = findAttribute(data->attributes(), "texton")) {
        revealMap.insert_or_assign("texton", texton);
    }
    const ScenarioData cover("blackout", std::move(crossfade));
    const ScenarioData hold("wait", unskippableHold(holdTime));
    const ScenarioData reveal("bg", std::move(revealMap));
    startTextWindowFadeOut(*this, context, data, elapsed);
    insertCoverHoldReveal(context, cover, hold, reveal);
}

int KagScenario::tag_i2i(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queueI2iSequence(context, data, elapsed, 1000, 1000, 1000);
    return 1;
}

int KagScenario::tag_i2iT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    queueI2iSequence(context, data, elapsed, 1000, 1000, 1000);
    return 1;
}

int KagScenario::tag_i2i_fast(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queueI2iSequence(context, data, elapsed, 400, 600, 400);
    return 1;
}

int KagScenario::tag_i2i_fastT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    queueI2iSequence(context, data, elapsed, 400, 600, 400);
    return 1;
}

int KagScenario::tag_i2o(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // The curtain makes the same call once more; it finds the fade running.
    if (!presetSkipping(context)) {
        startTextWindowFadeOut(*this, context, data, elapsed);
    }
    return tag_i2o_curtain(context, data, elapsed);
}

int KagScenario::tag_i2oT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    return tag_i2o(context, data, elapsed);
}

int KagScenario::tag_i2o_curtain(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queueBackgroundRevealed(*this, context, data, data->mutableAttributes(), elapsed, kCurtainFromLeft, 1000, 1000,
                            1500);
    return 1;
}

int KagScenario::tag_i2o_fast(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queueI2oFastSequence(context, data, elapsed);
    return 1;
}

int KagScenario::tag_i2o_fastT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    queueI2oFastSequence(context, data, elapsed);
    return 1;
}

int KagScenario::tag_a2a(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queuePictureRevealed(*this, context, data, data->mutableAttributes(), elapsed, false);
    return 1;
}

// The "T" forms write texton "false" like the others, though no command of
// their sequence reads it.
int KagScenario::tag_a2aT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    return tag_a2a(context, data, elapsed);
}

int KagScenario::tag_a2a_fast(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queuePictureRevealed(*this, context, data, data->mutableAttributes(), elapsed, true);
    return 1;
}

int KagScenario::tag_a2a_fastT(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("texton", "false");
    return tag_a2a_fast(context, data, elapsed);
}

int KagScenario::tag_turnaround(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const ScenarioData cover("blackout", ruleChange("700", kShutterFromBottom, kVague));
    const ScenarioData hold("wait", unskippableHold("700"));
    const ScenarioData reveal("fadein", withAttribute(ruleChange("700", kShutterFromBottom, kVague), "file",
                                                      currentBackgroundPicture(stageOf(context))));
    startTextWindowFadeOut(*this, context, data, elapsed);
    insertCoverHoldReveal(context, cover, hold, reveal);
    return 1;
}

int KagScenario::tag_pasttime(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queuePastTimeSequence(context, data, elapsed, "800", "1000", false);
    return 1;
}

int KagScenario::tag_pasttime_long(KagExecContext* context, ScenarioData* data, int elapsed)
{
    queuePastTimeSequence(context, data, elapsed, "1200", "1700", true);
    return 1;
}

KagTagFamily stagePresetsTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"i2i", nullptr, &KagScenario::tag_i2i, nullptr, KagCommandType::i2i},
        {"i2iT", nullptr, &KagScenario::tag_i2iT, nullptr, KagCommandType::i2iT},
        {"i2i_fast", nullptr, &KagScenario::tag_i2i_fast, nullptr, KagCommandType::i2i},
        {"i2i_fastT", nullptr, &KagScenario::tag_i2i_fastT, nullptr, KagCommandType::i2iT},
        {"i2o", nullptr, &KagScenario::tag_i2o, nullptr, KagCommandType::i2o},
        {"i2o_fast", nullptr, &KagScenario::tag_i2o_fast, nullptr, KagCommandType::i2o_fast},
        {"i2o_fastT", nullptr, &KagScenario::tag_i2o_fastT, nullptr, KagCommandType::i2o_fastT},
        {"i2oT", nullptr, &KagScenario::tag_i2oT, nullptr, KagCommandType::i2oT},
        {"i2o_curtain", nullptr, &KagScenario::tag_i2o_curtain, nullptr, KagCommandType::none},
        {"a2a", nullptr, &KagScenario::tag_a2a, nullptr, KagCommandType::a2a},
        {"a2aT", nullptr, &KagScenario::tag_a2aT, nullptr, KagCommandType::a2aT},
        {"a2a_fast", nullptr, &KagScenario::tag_a2a_fast, nullptr, KagCommandType::a2a},
        {"a2a_fastT", nullptr, &KagScenario::tag_a2a_fastT, nullptr, KagCommandType::a2aT},
        {"turnaround", nullptr, &KagScenario::tag_turnaround, nullptr, KagCommandType::none},
        {"pasttime", nullptr, &KagScenario::tag_pasttime, nullptr, KagCommandType::pasttime},
        {"pasttimeT", "pasttime", nullptr, nullptr, KagCommandType::pasttime},
        {"pasttime_long", nullptr, &KagScenario::tag_pasttime_long, nullptr, KagCommandType::pasttime},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
