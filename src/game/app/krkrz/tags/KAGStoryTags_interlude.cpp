// The interlude tags: "interlude_start" and "interlude_end" switch the text
// window between its scenario and interlude layouts; "interlude_in" and
// "interlude_out" show the entry and exit intertitles through the play
// controller's title card while a black cover layer is held, and hand the
// wait for the card's end to the "_interlude_in" they insert. The title tags
// share the scenario's interlude step:
// 0 start, 1 cover shown, 2 title coming in, 3 finishing early, 4 waiting
// for the title's end, 5 closing.
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/transition/KAGInterludeTitle.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

enum InterludeStep : std::int32_t {
    kStepStart = 0,
    kStepCovered = 1,
    kStepTitleComingIn = 2,
    kStepFinishEarly = 3,
    kStepWaitTitleEnd = 4,
    kStepClosing = 5
};

constexpr std::int32_t kErrorLevel = 400;
constexpr const char* kLogSource = "KAGParserTagMirel";
// The window pictures of the "textBg" list: the interlude's and the story's.
constexpr std::int32_t kInterludeBackground = 1;
constexpr std::int32_t kStoryBackground = 0;

// Idle without a play controller: no title can show, and none is showing.
bool titleIdle(const KagHost& host)
{
    return host.titleState() == KagHost::TitleState::idle;
}

bool titleFullyShown(const KagHost& host)
{
    return host.titleState() == KagHost::TitleState::held;
}

// Shows the intertitle unless another title still shows; on the way to a
// jump target the card itself decides.
void showTitle(const KagExecContext* context, std::int32_t route, const std::string& text)
{
    KagHost& host = hostOf(context);
    if (!titleIdle(host) && !onWayToJumpTarget(context)) {
        kagLog(kErrorLevel, kLogSource, __LINE__, "cannot show intertitle");
        return;
    }
    host.storyState().titleShown = true;
    host.showTitle(KagHost::TitleKind::interlude, route, text);
}

// The black cover in the shared layer slot, made once per title: a hidden
// front layer with the screen-sized opaque black picture.
void holdBlackCover(KAGService& stage, std::shared_ptr<KAGLayer>& slot)
{
    if (slot != nullptr) {
        return;
    }
    slot = stage.stateManager()->layerSet()->createLayer(nullptr, kPictureLayerKind, nullptr);
    KagScenario::setLayerBlackScreen(slot);
}

// Empties the slot; the cover leaves the set with it, as the rule layer of
// "trans" does, so that titles do not pile hidden layers up.
void releaseSlot(std::shared_ptr<KAGLayer>& slot)
{
    if (slot != nullptr) {
        Kag::removeLayer(slot);
        slot.reset();
    }
}

} // namespace

int KagScenario::tag_interlude_start(KagExecContext* context, ScenarioData*, int)
{
    Kag::hideTextWindow(0, onWayToJumpTarget(context));
    interludeflag_ = 1;
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->switchTextMode(KAGTextLayer::kInterludeMode);
        layer->clearText();
        layer->clearGlyphs();
    }
    return 1;
}

int KagScenario::tag_interlude_end(KagExecContext* context, ScenarioData*, int)
{
    Kag::hideTextWindow(0, onWayToJumpTarget(context));
    interludeflag_ = 0;
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->switchTextMode(KAGTextLayer::kScenarioMode);
    }
    return 1;
}

int KagScenario::tag_interlude_in(KagExecContext* context, ScenarioData* data, int elapsed)
{
    if (hostOf(context).storyState().pageJump) {
        Kag::setTextWindowBackground(kInterludeBackground);
        return 1;
    }
    if (elapsed == 0) {
        logTag(*data);
    }
    const char* scene = findAttribute(data->attributes(), "scene");
    // A step of "_interlude_in" cut short by a jump would leave no case to
    // run: the title starts over.
    if (interludestep_ > kStepFinishEarly) {
        interludestep_ = kStepStart;
    }
    if (interludestep_ == kStepStart) {
        Kag::setTextWindowBackground(kInterludeBackground);
        holdBlackCover(stageOf(context), rulelayer_);
        interludestep_ = kStepCovered;
        if (scene != nullptr && *scene != '\0') {
            showTitle(context, gamedata::GameNames::routeOfWord(findAttribute(data->attributes(), "route")), scene);
        }
        return 0;
    }
    if (interludestep_ == kStepCovered) {
        releaseSlot(rulelayer_);
        interludestep_ = kStepTitleComingIn;
        return 0;
    }
    return awaitIntertitle(context, data);
}

int KagScenario::tag_interlude_out(KagExecContext* context, ScenarioData* data, int)
{
    if (hostOf(context).storyState().pageJump) {
        return 1;
    }
    const char* given = findAttribute(data->attributes(), "title");
    const KAGFlowTracker* tracker = Kag::flowTracker();
    const InterludeTitle title =
        interludeExitTitle(given != nullptr ? given : "", tracker != nullptr ? tracker->scenario() : std::string());
    // The opening titles come without the cover.
    const bool covered = title.text.find("mirel") == std::string::npos;
    if (interludestep_ > kStepFinishEarly) {
        interludestep_ = kStepStart;
    }
    if (interludestep_ == kStepStart) {
        Kag::setTextWindowBackground(kStoryBackground);
        if (covered) {
            holdBlackCover(stageOf(context), rulelayer_);
        }
        interludestep_ = kStepCovered;
        showTitle(context, title.route, title.text);
        return 0;
    }
    if (interludestep_ == kStepCovered) {
        if (covered) {
            releaseSlot(rulelayer_);
        }
        interludestep_ = kStepTitleComingIn;
        return 0;
    }
    return awaitIntertitle(context, data);
}

int KagScenario::awaitIntertitle(KagExecContext* context, ScenarioData* data)
{
    if (interludestep_ == kStepTitleComingIn) {
        const KagHost& host = hostOf(context);
        if (titleIdle(host) || onWayToJumpTarget(context)) {
            interludestep_ = kStepFinishEarly;
            return 0;
        }
        if (!titleFullyShown(host) || !canInsertBehind(context)) {
            return 0;
        }
        // The step stays 2: "_interlude_in" takes it on.
        CommandInserter inserter(*context);
        inserter.insert("blackout", {{"time", "0"}});
        inserter.insert("_interlude_in", data->attributes());
        return 1;
    }
    hostOf(context).skipTitle();
    interludestep_ = kStepStart;
    return 1;
}

int KagScenario::tag__interlude_in(KagExecContext* context, ScenarioData*, int)
{
    if (interludestep_ > kStepClosing) {
        return 0;
    }
    if (interludestep_ < kStepWaitTitleEnd) {
        interludestep_ = kStepWaitTitleEnd;
    }
    if (interludestep_ == kStepWaitTitleEnd) {
        if (titleIdle(hostOf(context)) || onWayToJumpTarget(context)) {
            interludestep_ = kStepClosing;
        }
        return 0;
    }
    hostOf(context).skipTitle();
    interludestep_ = kStepStart;
    if (canInsertBehind(context)) {
        CommandInserter(*context).insert("blackout", {{"time", "0"}});
    }
    return 1;
}

KagTagFamily storyInterludeTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"interlude_start", nullptr, &KagScenario::tag_interlude_start, nullptr, KagCommandType::interlude_start},
        {"interlude_end", nullptr, &KagScenario::tag_interlude_end, nullptr, KagCommandType::interlude_end},
        {"interlude_in", nullptr, &KagScenario::tag_interlude_in, nullptr, KagCommandType::none},
        {"interlude_in_", "interlude_in", nullptr, nullptr, KagCommandType::interlude_in_},
        {"_interlude_in", nullptr, &KagScenario::tag__interlude_in, nullptr, KagCommandType::none},
        {"interlude_out", nullptr, &KagScenario::tag_interlude_out, nullptr, KagCommandType::none},
        {"interlude_out_", "interlude_out", nullptr, nullptr, KagCommandType::interlude_out_},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
