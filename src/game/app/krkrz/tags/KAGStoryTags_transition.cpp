// The text-window and page transition tags: "texton" and "textoff" show and
// hide the message window; "trans" brings the prepared back page to the
// front by rule dissolve, crossfade, wave or scroll; "transex" and
// "transex_w" also wait for that transition to end, "wt" only waits;
// "flushover" and "blackout" fade in a white or black picture. Also the rule
// choice the layer tags share and the scripts' hexadecimal reader.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

// Used both as the member initializer below and as the fallback when "vague" is absent, so the two
// cannot drift apart.
constexpr std::int32_t kDefaultVague = 64;
constexpr std::string_view kCrystalRule = "crystal_bt";
constexpr std::string_view kCrossfadeMethod = "crossfade";
// Lies outside the directions 0 to 3 that scrollDirectionOf returns, so one comparison tells
// whether a scroll was asked for.
constexpr std::int32_t kNoScroll = -1;

// What "trans" reads from its command on every call.
struct TransitionSettings {
    std::string rule;
    std::string method;
    std::int32_t vague = kDefaultVague;
    // Stays empty when "time" is absent, which differs from a time of 0: startWave then takes the
    // elapsed time, while the other methods take 0.
    std::optional<std::int32_t> time;
    // From here down to bgcolor2 readTransitionSettings assigns each field again with its own
    // fallback. A changed default has to be changed there too, or it has no effect.
    std::int32_t textoff = 1;
    std::int32_t ignoretextoff = 0;
    // Lets the window be hidden in bonus mode as well, where "trans" otherwise leaves it standing.
    bool exptextoff = false;
    std::int32_t ignoretop = 0;
    std::int32_t offsetx = 0;
    std::int32_t wavetype = 0;
    float maxh = 50.0f;
    float maxomega = 0.2f;
    std::int32_t bgcolor1 = 0;
    std::int32_t bgcolor2 = 0;
    // From "from"; absent or another word: no scroll.
    std::int32_t scrollDirection = kNoScroll;
};

// The fallback stands in for an absent attribute only. Text that does not start with a number
// reads as 0, and anything behind the number is ignored: "0.5x" gives 0.5.
float transitionReal(const KAGAttributeMap& attributes, const char* key, float fallback)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? std::strtof(value, nullptr) : fallback;
}

// The comparison is exact, including case, so "Right" means no scroll just as an unknown word
// does.
std::int32_t scrollDirectionOf(std::string_view from)
{
    if (from == "right") return 0;
    if (from == "top") return 1;
    if (from == "left") return 2;
    if (from == "bottom") return 3;
    return kNoScroll;
}

// Runs on every call of "trans", so it has to give the same result each time, even though reading
// the rule may rewrite the command's attributes.
TransitionSettings readTransitionSettings(KAGAttributeMap& attributes)
{
    TransitionSettings settings;
    // Must come before "method" is read: for the configured crossfade rule this call writes
    // "crossfade" into "method", and the lookup below has to see that.
    settings.rule = getTransitionRule(attributes);
    if (const char* method = findAttribute(attributes, "method")) {
        settings.method = method;
    } else if (findAttribute(attributes, "time") != nullptr) {
        // A time without a method means a crossfade. With neither, the method stays empty, and
        // tag_trans takes the same last branch with a time of 0.
        settings.method = kCrossfadeMethod;
    }
    settings.vague = decimalAttribute(attributes, "vague", kDefaultVague);
    if (const char* time = findAttribute(attributes, "time")) {
        settings.time = readDecimal(time);
    }
    settings.textoff = decimalAttribute(attributes, "textoff", 1);
    settings.ignoretextoff = decimalAttribute(attributes, "ignoretextoff", 0);
    settings.exptextoff = isTrueAttribute(attributes, "exptextoff");
    settings.ignoretop = decimalAttribute(attributes, "ignoretop", 0);
    settings.offsetx = decimalAttribute(attributes, "offsetx", 0);
    settings.wavetype = decimalAttribute(attributes, "wavetype", 0);
    settings.maxh = transitionReal(attributes, "maxh", 50.0f);
    settings.maxomega = transitionReal(attributes, "maxomega", 0.2f);
    settings.bgcolor1 = decimalAttribute(attributes, "bgcolor1", 0);
    settings.bgcolor2 = decimalAttribute(attributes, "bgcolor2", 0);
    if (const char* from = findAttribute(attributes, "from")) {
        settings.scrollDirection = scrollDirectionOf(from);
    }
    return settings;
}

// Both waits inside "trans", for the text window and for the rule picture, go through here before
// they return 0. The wait in "wt" does not set the flag. A missing context is accepted.
void markTransitionUncharged(KagExecContext* context)
{
    if (context != nullptr) {
        context->flags |= KagExecContext::kFirstCall;
    }
}

// Without a text layer the answer is false, so the window step goes on to ask for the hide.
bool textLayerInBonusMode()
{
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    return text != nullptr && text->textMode() == KAGTextLayer::kBonusMode;
}

// Step 1 of "trans": whether the text window is out of the way. The hide
// is asked for last, since asking starts the fade.
bool textWindowStepPassed(const KagExecContext* context, const TransitionSettings& settings)
{
    // The tests run from left to right and stop at the first that holds, so the hide is not
    // requested on the way to a jump target, with ignoretextoff set, with textoff=0, or in bonus
    // mode without exptextoff. The time of -1 is also what "textoff" passes when its command names
    // no time. A result other than 1 keeps the transition waiting.
    return onWayToJumpTarget(context) || settings.ignoretextoff != 0 || settings.textoff == 0 ||
           (textLayerInBonusMode() && !settings.exptextoff) || Kag::hideTextWindow(-1, false) == 1;
}

// A hidden layer of the stage's set, loading the rule picture when one is
// named.
std::shared_ptr<KAGLayer> makeRuleLayer(KAGService& service, const std::string& rule)
{
    // The layer is made even without a rule, because tag_trans reads a null rulelayer_ as a
    // transition already started.
    std::shared_ptr<KAGLayer> layer =
        service.stateManager()->layerSet()->createLayer(nullptr, kPictureLayerKind, nullptr);
    // The layer only carries the rule's texture and must not show on the stage itself.
    layer->setVisible(false);
    if (!rule.empty()) {
        KAGImageLoadRequest request;
        request.storage = rule.c_str();
        layer->loadImage(request);
        layer->pollImageLoads();
    }
    return layer;
}

// Polls before it looks, so that each waiting call moves the load on. A layer without a load, as
// for a transition without a rule, counts as ready.
bool ruleStillLoading(KAGLayer& layer)
{
    layer.pollImageLoads();
    const auto* load = layer.imageDelegate();
    return load != nullptr && !load->finished();
}

void startRuleDissolve(std::shared_ptr<ComponentTexture> texture, const TransitionSettings& settings)
{
    // The last argument is true for the one rule named by kCrystalRule. A missing time starts the
    // dissolve with 0.
    Kag::startRuleTransition(std::move(texture), settings.time.value_or(0), settings.vague,
                             settings.rule == kCrystalRule);
    KagStageState& stage = Kag::moduleState().stage;
    // The rule draw takes the ignore-top flag as its wipe-out switch.
    stage.ruleWipeout = settings.ignoretop != 0 ? 1 : 0;
    stage.ruleShift = static_cast<float>(settings.offsetx);
}

void startWave(const TransitionSettings& settings, std::int32_t elapsed)
{
    // Comes before the new values are written, so that ending an earlier wave cannot disturb them.
    Kag::endWave();
    KagModuleState& module = Kag::moduleState();
    KagStageState& stage = module.stage;
    stage.waveStart = module.clock.time;
    // Never below 1: time=800 gives 800, while no time and an elapsed time of 0 give 1.
    stage.waveDuration = std::max(settings.time.value_or(elapsed), 1);
    stage.waveType = settings.wavetype;
    stage.waveColor1 = settings.bgcolor1;
    stage.waveColor2 = settings.bgcolor2;
    stage.waveMaxHeight = settings.maxh;
    stage.waveMaxOmega = settings.maxomega;
}

} // namespace

// Returns the rule to dissolve with, or empty text when there is none. The rule configured as
// RULE_CROSSFADE is turned into a crossfade by rewriting the command, which also replaces a method
// the script had written. A second call finds the empty rule and changes nothing more, so repeated
// calls agree.
std::string getTransitionRule(KAGAttributeMap& attributes)
{
    // An absent rule reads as empty; the command keeps its attributes as
    // written.
    const char* value = findAttribute(attributes, "rule");
    std::string rule = value != nullptr ? value : "";
    // An empty rule never names the crossfade rule: without the entry every
    // rule-less transition would be forced into a crossfade.
    if (!rule.empty() && rule == KAGConfig::getString("rule", "RULE_CROSSFADE")) {
        rule.clear();
        attributes.insert_or_assign("rule", "");
        attributes.insert_or_assign("method", std::string(kCrossfadeMethod));
    }
    return rule;
}

// Reads the hexadecimal digits at the start of the text: "1f" gives 31. Text without any gives -1,
// but values from 80000000 up also turn negative in the cast, and "ffffffff" is -1 as well.
std::int32_t parseHexNumber(std::string_view text)
{
    std::size_t digits = 0;
    const std::uint32_t value = readLeadingHex(text, digits);
    return digits == 0 ? -1 : static_cast<std::int32_t>(value);
}

// Passes on the window's own result, so the tag is repeated until the window reports that it is
// done. Only the call with elapsed 0 writes the log line.
int KagScenario::tag_texton(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::showTextWindow(onWayToJumpTarget(context));
}

int KagScenario::tag_textoff(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (elapsed == 0) {
        logTag(*data);
    }
    return Kag::hideTextWindow(decimalAttribute(data->attributes(), "time", -1), onWayToJumpTarget(context));
}

// Called again until it returns 1, with rulelayer_ as the state kept between calls. It waits for
// the text window, then for the rule picture, then starts the effect and exchanges the pages in a
// single call. A result of 1 means the transition was started, not that it has ended; tag_wt
// answers that.
int KagScenario::tag_trans(KagExecContext* context, ScenarioData* data, int elapsed)
{
    const TransitionSettings settings = readTransitionSettings(data->mutableAttributes());
    // Marks the start of the command: any rule layer is replaced here, so a later call with
    // elapsed 0 would begin the transition anew.
    if (elapsed == 0) {
        logTag(*data);
        // A transition cut short (a jump) leaves its rule layer behind.
        if (rulelayer_ != nullptr) {
            Kag::removeLayer(rulelayer_);
        }
        rulelayer_ = makeRuleLayer(stageOf(context), settings.rule);
    }
    if (!textWindowStepPassed(context, settings)) {
        markTransitionUncharged(context);
        return 0;
    }
    // The transition was already started by an earlier call. tag_transex depends on this, since it
    // calls here again on each frame it waits; without the test the pages would be exchanged
    // repeatedly.
    if (rulelayer_ == nullptr) {
        return 1;
    }
    if (ruleStillLoading(*rulelayer_)) {
        markTransitionUncharged(context);
        return 0;
    }
    // Held here because the rule layer is removed below, while the dissolve still needs its
    // texture.
    std::shared_ptr<ComponentTexture> texture = rulelayer_->getTexture(0);
    const bool clonemover = getBoolAttribute(data->attributes(), "clonemover", nullptr, false);
    // A rule takes precedence over any method. If its picture gave no texture, the base layer is
    // still flipped, only without the dissolve.
    if (!settings.rule.empty()) {
        if (texture != nullptr) {
            startRuleDissolve(texture, settings);
        }
        Kag::flipBaseLayer(clonemover);
    } else if (settings.method == "wave") {
        startWave(settings, elapsed);
        Kag::flipBaseLayer(clonemover);
    } else if (settings.method == "scroll") {
        // An absent or unknown "from" starts no scroll, yet the pages are still exchanged below.
        if (settings.scrollDirection != kNoScroll) {
            Kag::startBaseTransition(settings.time.value_or(0), settings.scrollDirection, clonemover);
        }
    } else if (context != nullptr) {
        // Reached by a crossfade, by an empty method and by any method word not handled above.
        context->startTimedWait(settings.time.value_or(0), clonemover);
    }
    // The rule layer is a hidden front layer: it leaves before the page
    // exchange, which would retire it as a front layer without a back one.
    Kag::removeLayer(rulelayer_);
    // Leaves the mark that the transition has been started, which the null test above relies on.
    rulelayer_.reset();
    Kag::exchangePages(clonemover);
    if (context != nullptr && context->host != nullptr) {
        context->consumeTime(context->host->duration());
    }
    return 1;
}

// Runs "trans" first and asks "wt" only once that has passed. Every waiting call goes through both
// again.
int KagScenario::tag_transex(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (tag_trans(context, data, elapsed) == 0 || tag_wt(context, data, elapsed) == 0) {
        return 0;
    }
    KAGStateManager<KAGLayer>& manager = *stageOf(context).stateManager();
    // A clear put off until the transition's end is inserted as a "cl_notrans" command behind this
    // one. The flag is dropped even when there is no host to insert into, so the clear is not
    // asked for twice.
    if (manager.pendingclear_) {
        if (context != nullptr && context->host != nullptr) {
            const ScenarioData clear("cl_notrans", {});
            insertCommandsBehind(*context, {&clear});
        }
        manager.pendingclear_ = false;
    }
    return 1;
}

// Behaves exactly like "transex"; only the command type in the tag table differs.
int KagScenario::tag_transex_w(KagExecContext* context, ScenarioData* data, int elapsed)
{
    return tag_transex(context, data, elapsed);
}

// Uses none of its arguments, so tag_transex can pass its own command. With no transition running
// it passes at once.
int KagScenario::tag_wt(KagExecContext*, ScenarioData*, int)
{
    return Kag::isTransitionRunning() ? 0 : 1;
}

int KagScenario::tag_flushover(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // Written into the command itself, replacing any "file" the script gave, so that repeated
    // calls of the fade see the same picture.
    data->mutableAttributes().insert_or_assign("file", "white");
    return tag_fadein(context, data, elapsed);
}

int KagScenario::tag_blackout(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("file", "black");
    return tag_fadein(context, data, elapsed);
}

KagTagFamily storyTransitionTags()
{
    // Static, so the records outlive the call that returns them. "flushover" carries the command
    // type of a fade-in, whereas "blackout" has its own.
    static constexpr KagTagRecord kTags[] = {
        {"trans", nullptr, &KagScenario::tag_trans, nullptr, KagCommandType::trans},
        {"transex", nullptr, &KagScenario::tag_transex, nullptr, KagCommandType::transex},
        {"transex_w", nullptr, &KagScenario::tag_transex_w, nullptr, KagCommandType::transex_w},
        {"wt", nullptr, &KagScenario::tag_wt, nullptr, KagCommandType::none},
        {"blackout", nullptr, &KagScenario::tag_blackout, nullptr, KagCommandType::blackout},
        {"flushover", nullptr, &KagScenario::tag_flushover, nullptr, KagCommandType::fadein},
        {"texton", nullptr, &KagScenario::tag_texton, nullptr, KagCommandType::texton},
        {"textoff", nullptr, &KagScenario::tag_textoff, nullptr, KagCommandType::textoff},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
