// The call, return and jump tags: a scenario file started as a subroutine
// of the running one, the end of a file with the scene and daily autosaves
// and the continue position, and a jump to a label of the same file. The
// call stack, the loads and the save itself are the `Kag` module's
// (KagScenarioSwitch.cpp, Kag_update.cpp); these handlers decide when.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/cmn/GameDataAutosave.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kFlowTagLogSource = "KAGParserTagMirel";
constexpr std::int32_t kFlowTagInfo = 200;

// The scenario lists whose files "call" accepts.
constexpr const char* kCallableLists[] = {"scenario_kestle",   "scenario_yunn",     "scenario_pelora",
                                          "scenario_prologue", "scenario_epilogue", "scenario_brummel"};
// The shrine's fortune-paper and votive-tablet scenes are called by name.
constexpr std::string_view kShrineCallWords[] = {"おみくじ", "絵馬"};
// The route number of the prologue in the scenario-name table: its end
// counts as the end of a day.
constexpr std::int32_t kPrologueRoute = gamedata::GameNames::kRoutePrologue;
constexpr float kAutosaveNoticeSeconds = 3.0f;

enum class AutosaveTiming { none, scene, daily };

bool isCallableScenario(const std::string& name)
{
    for (const char* list : kCallableLists) {
        if (KAGConfig::listContains(list, name.c_str())) {
            return true;
        }
    }
    for (const std::string_view word : kShrineCallWords) {
        if (name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A scene started from the flowchart may call only the prologue and the
// yunn route's epilogue.
bool isFlowchartCallable(const std::string& name)
{
    namespace names = gamedata::GameNames;
    const char* yunnEpilogue = names::heroineRoutes()[names::kRouteYunn].epilogue;
    return name.find(yunnEpilogue) != std::string::npos || name.find(names::kPrologueWord) != std::string::npos;
}

// The scene timing wins over the daily one; the daily one needs the end of
// a day (the chapter's outer label ahead, or the prologue).
AutosaveTiming chooseAutosaveTiming(KagHost& host, KAGFlowTracker* tracker)
{
    const gamedata::zym::GameDataRoot* root = host.productData();
    if (root == nullptr || !root->autosave.enableautosaveall) {
        return AutosaveTiming::none;
    }
    using Autosave = gamedata::cmn::GameDataAutosave;
    if ((root->autosave.autosave & Autosave::AUTO_SAVE_TIMING_SCENE) != 0) {
        return AutosaveTiming::scene;
    }
    if ((root->autosave.autosave & Autosave::AUTO_SAVE_TIMING_DAILY) == 0) {
        return AutosaveTiming::none;
    }
    const bool dayEnds =
        (tracker != nullptr && tracker->isOuterLabelAhead()) || Kag::getThumbnailRouteInfo().route == kPrologueRoute;
    return dayEnds ? AutosaveTiming::daily : AutosaveTiming::none;
}

bool locatesRunningScenario(KAGFlowTracker* tracker)
{
    return tracker != nullptr && tracker->locateNode();
}

} // namespace

int KagScenario::tag_call(KagExecContext* context, ScenarioData* data, int)
{
    const char* storage = findAttribute(data->attributes(), "storage");
    if (storage == nullptr) {
        return 1;
    }
    const std::string name = storage;
    if (!isCallableScenario(name)) {
        return 1;
    }
    // Names come from scripts: one that leaves the resource root is refused
    // (logged by the path check) before any load, which would otherwise
    // hand it to the loader unchecked.
    if (KAGResource::makePath(name).empty()) {
        return 1;
    }
    if (hostOf(context).storyState().flowchartReplay && !isFlowchartCallable(name)) {
        return 1;
    }
    const ScenarioSpan* callingSpan = context != nullptr && context->host != nullptr ? context->host->span() : nullptr;
    const std::int32_t loaded = Kag::LoadScenario(name, callingSpan, kNoStartLine);
    // A refused call is passed over: the play goes on after it.
    return loaded == Kag::kCallRefused ? 1 : loaded > 0 ? 2 : 0;
}

int KagScenario::tag_return(KagExecContext* context, ScenarioData*, int)
{
    KAGFlowTracker* tracker = Kag::flowTracker();
    KagHost& host = hostOf(context);
    StoryFrameState& frame = host.storyState();
    const bool autosaveAllowed = frame.saveBlockMask == 0 && (tracker == nullptr || !tracker->isRouteEnd());
    // The wait mark stays until the file has ended, so a return called again
    // (while a recording holds the end) saves once.
    if (autosaveAllowed && Kag::returnSaveWaiting()) {
        if (Kag::isAutoSaveRequested()) {
            return 0;
        }
    } else if (autosaveAllowed) {
        const AutosaveTiming timing = chooseAutosaveTiming(host, tracker);
        if (timing != AutosaveTiming::none && !host.isFastOrRewind()) {
            if (timing == AutosaveTiming::daily) {
                host.postSystemMessage("string_msg_autosave", false, kAutosaveNoticeSeconds);
                kagLog(kFlowTagInfo, kFlowTagLogSource, __LINE__, "autosave triggerd [AUTO_SAVE_TIMING_DAILY]");
            } else {
                kagLog(kFlowTagInfo, kFlowTagLogSource, __LINE__, "autosave triggerd [AUTO_SAVE_TIMING_SCENE]");
            }
            if (locatesRunningScenario(tracker)) {
                Kag::requestAutoSave(false);
                Kag::setSaveOptions(true, true);
                Kag::setReturnSaveWaiting(true);
                return 0;
            }
            Kag::requestSaveAfterLoad();
            Kag::setReturnSaveWaiting(true);
        }
    }
    if (locatesRunningScenario(tracker)) {
        const ScenarioSpan* span = context != nullptr && context->host != nullptr ? context->host->span() : nullptr;
        frame.continueFile = ksname_;
        frame.continueLine = span != nullptr ? span->line() : -1;
    }
    const std::int32_t ended = Kag::onScenarioEnd();
    if (ended <= 0) {
        return 0;
    }
    Kag::setReturnSaveWaiting(false);
    return ended;
}

int KagScenario::tag_jump(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    // Jumps into other files are not made by this tag.
    if (findAttribute(attributes, "storage") != nullptr) {
        return 1;
    }
    if (const char* target = findAttribute(attributes, "target")) {
        // No label of that name: the story goes on after the jump.
        findLabelSpan(target);
    }
    return 1;
}

KagTagFamily storyFlowTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"return", nullptr, &KagScenario::tag_return, nullptr, KagCommandType::return_},
        {"call", nullptr, &KagScenario::tag_call, nullptr, KagCommandType::call},
        {"jump", nullptr, &KagScenario::tag_jump, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
