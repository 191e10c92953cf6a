// Where the story stands: the save position, the route information of a
// save's thumbnail, the read test of the current line, and whether a layer
// still moves.
#include <string>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kPositionLogSource = "Kag.cpp";

// The flow tracker's current file name; logged when there is none.
std::string currentFileName(const KagModuleState& module)
{
    // A missing tracker and a tracker without a name both end in an empty string and the same log
    // entry.
    std::string name = module.flowTracker != nullptr ? module.flowTracker->scenario() : std::string();
    if (name.empty()) {
        kagLog(400, kPositionLogSource, __LINE__, "failed to get filename");
    }
    return name;
}

} // namespace

// Failures are logged, not reported: the position still comes back, with an empty file name or a
// negative page. Callers have to check both fields before storing it.
SavePosition getSavePosition()
{
    const KagModuleState& module = moduleState();
    SavePosition position;
    position.file = currentFileName(module);
    position.page = module.scenario != nullptr ? module.scenario->page() : -1;
    if (position.page < 0) {
        kagLog(400, kPositionLogSource, __LINE__, "failed to get current page");
    }
    return position;
}

ThumbnailRouteInfo getThumbnailRouteInfo()
{
    const KagModuleState& module = moduleState();
    ThumbnailRouteInfo info;
    info.scenarioName = currentFileName(module);
    info.title = getCurrentScenarioName();
    // The parser's own title is not the thumbnail's.
    std::string parsedTitle;
    // The parser writes straight into the result. After a failure the three fields are therefore
    // set again to route 0, day 1, index 0, whatever the parser had put there.
    if (!KAGFcfParser::parseScenarioName(info.scenarioName, parsedTitle, info.route, info.day, info.index)) {
        kagLog(400, kPositionLogSource, __LINE__, "cannot set route info to thumbnail");
        info.route = 0;
        info.day = 1;
        info.index = 0;
    }
    if (module.scenario != nullptr) {
        module.scenario->findCurrentText(info.currentText);
        // The fallback replaces the scenario name together with the text, so the two belong to the
        // same backlog line. Route, day and index were worked out above from the tracker's file
        // name and aren't parsed again.
        if (info.currentText.empty()) {
            // A position without text of its own shows the last backlog line.
            const auto* backlog = KagBacklog::installed();
            // With no backlog installed, a default line takes the place of the newest one, and its
            // values go into the result.
            KagBacklog::Line last = backlog != nullptr ? backlog->newestLine() : KagBacklog::Line{};
            info.scenarioName = std::move(last.scenario);
            info.currentText = std::move(last.textKey);
        }
    }
    return info;
}

// Fills in as much as is known. No scenario gives the default position, no current span gives the
// file alone, and a span without data gives file and line but no command.
ScriptLogPosition scriptLogPosition()
{
    ScriptLogPosition position;
    const KagScenario* scenario = moduleState().scenario.get();
    if (scenario == nullptr) {
        return position;
    }
    position.file = scenario->ksname();
    if (const ScenarioSpan* span = scenario->currentSpan()) {
        position.line = span->line() + 1;
        if (span->data() != nullptr) {
            position.command = span->data()->name;
        }
    }
    return position;
}

// A line is identified by scenario name, page and line within the page. Without a scenario or
// common data the answer is false, so the line counts as unread.
bool isCurrentLineRead()
{
    const KagScenario* scenario = moduleState().scenario.get();
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    return scenario != nullptr && root != nullptr &&
           root->system.isRead(scenario->ksname(), scenario->page(), scenario->pageLine());
}

bool isAnyMoverRunning()
{
    // A layer drops its mover once the motion has ended, and an endless one
    // never counts as running.
    for (const std::shared_ptr<KAGLayer>& layer : moduleService().stateManager()->layerSet()->layers()) {
        // The back page and dead layers are left out, so a motion there holds nobody up.
        if (!layer->isBack() && !layer->isDead() && layer->mover() != nullptr && !layer->mover()->isEndless()) {
            return true;
        }
    }
    return false;
}

bool isAnyTransitionRunning()
{
    // The qualifier is needed: the local variable hides the function of the same name from its own
    // initialiser on. Taking the time once also judges the layers at the same moment.
    const std::int64_t now = Kag::now();
    for (const std::shared_ptr<KAGLayer>& layer : moduleService().stateManager()->layerSet()->layers()) {
        // Unlike the mover test above, this one takes in layers of both pages and dead ones too.
        if (layer != nullptr && layer->isSliding(now)) {
            return true;
        }
    }
    return false;
}

bool isPendingJumpFlagged()
{
    const std::shared_ptr<JumpRequest>& pending = moduleState().requests.pendingJump;
    // False as well when no jump is pending.
    return pending != nullptr && (pending->flags & JumpRequest::kNextScriptSwitch) != 0;
}

void requestJumpToLine(std::int32_t line, std::function<void(bool)> onFinished)
{
    auto request = std::make_shared<ToLineRequest>(line);
    // Attached before the request is handed over, as the local pointer is empty after the move.
    request->onFinished = std::move(onFinished);
    setJumpRequest(std::move(request));
}

} // namespace mirel::app::krkrz::Kag
