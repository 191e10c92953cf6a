// The `Kag` module's per-frame update: waits, the exit request, the clock,
// the line watch, the timeline step with the fast-forward of a jump, the
// switch to the next file at the end of a flow, the save requests and the
// stage busy bit.
#include <GL/glew.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/saveload/SaveloadManager.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr const char* kUpdateLogSource = "Kag.cpp";
// A fast-forward iteration passes 100 s of scenario time, so every timed
// command, fade and mover of the passed spans completes.
constexpr float kFastForwardSeconds = 100.0f;
// Real jumps land long before this; a span that never finishes would
// otherwise keep one update looping (and overflow the clock).
constexpr std::int32_t kFastForwardBound = 1000;
// An exit does not wait longer than this for a save; the save goes on.
constexpr std::chrono::seconds kExitSaveWait{30};

// The result of the step loop; `endStory` when the flow step failed.
struct StepResult {
    // Positive means the flow has ended and sends update to finishFlow, 0 carries on, and a
    // negative value comes with `endStory` set.
    std::int32_t result = 0;
    bool endStory = false;
};

// Whether the exit may go ahead: at once when no save is being written,
// else after kExitSaveWait.
bool exitReady(KagRequests& requests)
{
    const saveload::SaveloadManager* manager = saveload::SaveloadManager::instance();
    // Without a save manager no save can be running, so the exit need not wait.
    if (manager == nullptr || !manager->isBusy()) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    // Only the first refused call stamps the time; later calls measure from it, and update clears
    // it when the exit goes ahead. The steady clock keeps the wait independent of changes to the
    // system time.
    if (!requests.exitWaitSince.has_value()) {
        requests.exitWaitSince = now;
    }
    if (now - *requests.exitWaitSince < kExitSaveWait) {
        return false;
    }
    kagLog(300, kUpdateLogSource, __LINE__,
           "exit: a save is still being written after 30 s; leaving without waiting for it");
    return true;
}

// The line of the current span, else of the track's first span; -1 without
// either.
std::int32_t currentLine(const KagScenario* scenario)
{
    if (scenario == nullptr) {
        return -1;
    }
    if (const ScenarioSpan* span = scenario->currentSpan()) {
        return span->line();
    }
    if (scenario->track() != nullptr && scenario->track()->head() != nullptr) {
        // The cast relies on the track's head being a ScenarioSpan.
        return static_cast<const ScenarioSpan*>(scenario->track()->head())->line();
    }
    return -1;
}

void checkLineWatch(KagModuleState& module)
{
    KagRequests& requests = module.requests;
    // A negative page or line means that this part is not watched, and with both negative there is
    // no watch at all.
    if (!requests.lineWatch || (requests.watchPage < 0 && requests.watchLine < 0)) {
        return;
    }
    const KagScenario* scenario = module.scenario.get();
    const std::int32_t page = scenario != nullptr ? scenario->page() : -1;
    // Page and line are tested separately and both must hold. A watch on page 3 with line -1 fires
    // on page 3 or any later one; without a scenario the page is -1 and it does not fire.
    const bool pageReached = requests.watchPage < 0 || page >= requests.watchPage;
    const bool lineReached = requests.watchLine < 0 || currentLine(scenario) >= requests.watchLine;
    if (pageReached && lineReached) {
        // Taken out first: the callback may set a new watch.
        const std::function<void(bool)> callback = std::move(requests.lineWatch);
        setLineWatch(-1, {});
        callback(true);
    }
}

// Binds the ping-pong buffer as the commands' render target.
void bindStepTarget(const KagModuleState& module)
{
    if (module.renderer == nullptr) {
        return;
    }
    Renderer::setRenderTarget(0);
    FramebufferObject* buffer = Renderer::screenBuffer(Renderer::currentScreenIndex());
    // The depth and lighting state is set only when the buffer was really bound.
    if (buffer != nullptr && buffer->bind()) {
        GlBackend& gl = GlBackend::current();
        gl.enable(GL_DEPTH_TEST);
        gl.depthFunc(GL_LEQUAL);
        gl.disable(GL_LIGHT0);
        gl.disable(GL_LIGHTING);
    }
}

// Whether `time` has reached start + duration; in 64 bits, as a script's
// "time" may be as large as the clock.
bool reached(std::int32_t time, std::int32_t start, std::int32_t duration)
{
    // A start and a duration of 2000000000 each add up to 4000000000, which does not fit in 32
    // bits. The end counts as reached at exactly start + duration.
    return std::int64_t{time} >= std::int64_t{start} + duration;
}

// The transitions whose time is up end.
void endTimedTransitions(const KagStageState& stage, std::int32_t time)
{
    // A start time of 0 means that the transition is not running. Each end call clears its own
    // start, so it is not ended twice.
    if (stage.ruleStart != 0 && reached(time, stage.ruleStart, stage.ruleDuration)) {
        endRuleTransition();
    }
    // The offset counts as time already passed, and the comparison is strict: start 5000 and
    // duration 1000 end at 6001 without an offset. When a skip has set the offset to the full
    // duration, the fade ends as soon as the clock reads 5001.
    if (stage.fadeStart != 0 &&
        std::int64_t{time} - stage.fadeStart + stage.fadeOffset > std::int64_t{stage.fadeDuration}) {
        endCrossfade();
    }
    if (stage.waveStart != 0 && reached(time, stage.waveStart, stage.waveDuration)) {
        endWave();
    }
    if (stage.scrollStart != 0 && reached(time, stage.scrollStart, stage.scrollDuration)) {
        endBaseTransition();
    }
}

// The timeline step, repeated with the fast-forward while a jump runs.
StepResult runStepLoop(KagModuleState& module)
{
    // Counts the fast-forward iterations of this update; it stays 0 on an ordinary frame, which
    // therefore takes one step and draws no jump frame.
    std::int32_t loop = 0;
    KagStepRecord record;
    const ScenarioSpan* lastSpan = nullptr;
    std::int32_t sameSpanIterations = 0;
    for (;;) {
        // The record is shared by all iterations, so a frame step asked for in one must not carry
        // over into the next.
        record.frameStep = 0;
        bindStepTarget(module);
        std::int32_t result = 0;
        if (module.flowTracker != nullptr) {
            result = module.flowTracker->update(&record);
        }
        if (module.renderer != nullptr) {
            Renderer::unbindTargetBuffer();
        }
        // These run after each step and not once per update, so that blur, shock and transitions
        // keep up with the clock while a jump moves it in large strides.
        updateBlur();
        stepShock();
        endTimedTransitions(module.stage, module.clock.time);

        // A negative result makes update return 1, while a positive one goes on to finishFlow;
        // either way the loop ends even if a jump is still running.
        if (result < 0) {
            return {result, true};
        }
        if (result > 0) {
            return {result, false};
        }
        if (record.jumping == 0) {
            // After at least one fast-forward iteration the place where the jump landed is drawn
            // as well.
            if (loop > 0) {
                drawJumpFrame(loop);
            }
            return {0, false};
        }

        const ScenarioSpan* span = module.scenario != nullptr ? module.scenario->currentSpan() : nullptr;
        // Moving to another span restarts the count at 0, so a long jump over many spans is not
        // stopped; only one that stays on the same span for the whole bound is.
        sameSpanIterations = span == lastSpan ? sameSpanIterations + 1 : 0;
        lastSpan = span;
        if (sameSpanIterations >= kFastForwardBound) {
            kagLogV(400, kUpdateLogSource, __LINE__, "[tl.jump] fast-forward stopped at span %04d:%s",
                    span != nullptr ? span->line() : -1,
                    span != nullptr && span->data() != nullptr ? span->data()->name.c_str() : "");
            // The jump is given up here, and the scenario stays at the span it has reached.
            if (module.scenario != nullptr) {
                module.scenario->dropJumpInfo();
            }
            return {0, false};
        }

        drawJumpFrame(loop);
        // When the step asked for a single frame, the clock moves by one frame interval in place
        // of the 100 s.
        advanceClock(record.frameStep != 0 ? module.clock.frameInterval : kFastForwardSeconds, true);
        ++loop;
    }
}

// The end of a flow: the next scenario of the flow chart takes over.
std::int32_t finishFlow(KagModuleState& module, std::int32_t result, bool& returnAtOnce)
{
    const StoryFrameState& frame = KagHost::current().storyState();
    // With both replay marks set, the flow's result goes straight back to the caller: nothing is
    // marked as read and no next scenario is chosen.
    if (frame.sceneReplay[0] != 0 && frame.sceneReplay[1] != 0) {
        returnAtOnce = true;
        return result;
    }
    // Holding a reference keeps the finished scenario alive while setScenario puts another in its
    // place.
    const std::shared_ptr<KagScenario> finished = module.scenario;
    if (finished != nullptr) {
        if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
            root->system.setRead(finished->ksname(), finished->page(), finished->pageLine());
        }
    }
    if (module.flowTracker != nullptr) {
        // The callback keeps its own copy of the name and so does not depend on the finished
        // scenario still existing.
        const std::string finishedName = finished != nullptr ? finished->ksname() : std::string();
        setScenario(module.flowTracker->nextScenario(
            [finishedName](const std::string& chosen) { onScenarioFileChosen(finishedName, chosen, false); }));
    }
    // With no scenario to follow, the positive result is kept and update hands it to its caller
    // after the save requests.
    if (module.scenario == nullptr) {
        return result;
    }
    // A scenario without a name also ends the update at once, but with 0, so the caller sees no
    // end of the flow.
    if (module.scenario->ksname().empty()) {
        returnAtOnce = true;
        return 0;
    }
    // The result is used up: the new scenario takes its first step in the next update.
    return 0;
}

// Carries out at most one request per update, in the order slot save, quick save, auto save. A
// request further down keeps its flag and has its turn in a later update.
void carryOutSaveRequest(KagModuleState& module)
{
    KagRequests& requests = module.requests;
    if (requests.slotSaveRequested != 0) {
        if (auto* observer = dravel::fw::debug::eventObserver()) observer->onSlotSave(requests.saveSlot);
        saveState(requests.saveSlot, 2);
        requests.saveSlot = -1;
        requests.saveFlush = 0;
        requests.saveWithSystem = 0;
        requests.slotSaveRequested = 0;
        return;
    }
    if (requests.quickSaveRequested != 0) {
        // Read once before saving, so that the remembered quick save place and the reported one
        // agree.
        const SavePosition position = getSavePosition();
        const bool validPosition = !position.file.empty() && position.page >= 0;
        if (validPosition) {
            GameStatics::instance().quickSaveFile = position.file;
            GameStatics::instance().quickSavePage = position.page;
        }
        // Only a save that is really handed on is reported.
        if (saveState(-1, 1) && validPosition) {
            if (auto* observer = dravel::fw::debug::eventObserver())
                observer->onQuickSave(position.file, position.page);
        }
        requests.saveFlush = 0;
        requests.saveWithSystem = 0;
        requests.quickSaveRequested = 0;
        return;
    }
    if (requests.autoSaveRequested != 0) {
        const ThumbnailRouteInfo info = getThumbnailRouteInfo();
        GameStatics& statics = GameStatics::instance();
        // An auto save is left out when the route information equals that of the last one. A
        // negative stored route never counts as equal, so the save is then tried.
        if (statics.lastRouteInfo.route >= 0 && statics.lastRouteInfo == info) {
            statics.routeInfoChanged = 0;
        } else {
            statics.lastRouteInfo = info;
            if (saveState(-1, 0)) {
                if (auto* observer = dravel::fw::debug::eventObserver()) {
                    const SavePosition position = getSavePosition();
                    observer->onAutoSave(position.file, position.page);
                }
            }
        }
        // The flags are cleared even when the save was left out; otherwise the hold would keep
        // update from stepping the scenario.
        requests.saveFlush = 0;
        requests.saveWithSystem = 0;
        requests.autoSaveRequested = 0;
        requests.autoSaveHold = 0;
        requests.saveAfterLoad = 0;
    }
}

bool anyLayerWaitsForImage()
{
    for (const std::shared_ptr<KAGLayer>& layer : moduleService().stateManager()->layerSet()->layers()) {
        const auto* image = layer->imageDelegate();
        // A layer without an image delegate has nothing to wait for.
        if (image != nullptr && !image->finished()) {
            return true;
        }
    }
    return false;
}

void updateStageBusy(const KagModuleState& module)
{
    const bool busy =
        isAnyMoverRunning() || anyLayerWaitsForImage() || module.stage.ruleStart != 0 || module.stage.fadeStart != 0;
    std::uint32_t& mask = KagHost::current().storyState().saveBlockMask;
    // Only the stage bit changes, so blocks set for other reasons stay in the mask.
    mask = busy ? (mask | StoryFrameState::kStageBusy) : (mask & ~StoryFrameState::kStageBusy);
}

void printPlayMode(const KagModuleState& module)
{
    dravel::fw::debugStringPrintf("%s", "");
    if (module.scenario == nullptr) {
        return;
    }
    // Skip mode takes precedence when reverse mode is on as well.
    const char* speed = module.scenario->skipMode() ? "FAST" : module.requests.reverseMode != 0 ? "REVERSE" : "----";
    dravel::fw::debugStringPrintf("PLAY MODE:%s %s", module.autoPlay != 0 ? "AUTO" : "----", speed);
}

} // namespace

std::int32_t drawJumpFrame(std::int32_t loop)
{
    kagLogV(100, kUpdateLogSource, __LINE__, "[tl.jump] ============= loop=%04d", loop);
    DrawGameLayer();
    DrawTextLayer();
    return 1;
}

// The hook runs once per update, before the scenario step, and also while the module is paused;
// updates that return early for loading or an exit do not reach it. An empty function removes it.
void setFrameHook(std::function<void(float seconds)> hook)
{
    moduleState().frameHook = std::move(hook);
}

// Runs one frame in a fixed order: loading, exit, clock, line watch, hook, scenario step, saves,
// busy bit. It returns 0 to carry on and a positive value when the story is to be left or the flow
// has ended.
std::int32_t update(float frameTime)
{
    KagModuleState& module = moduleState();
    KagRequests& requests = module.requests;

    // The scenario is polled only when the flow tracker reports nothing pending.
    const bool scenarioLoading =
        module.scenario != nullptr &&
        ((module.flowTracker != nullptr && module.flowTracker->updateFlowInfo()) || module.scenario->poll());
    if (KAGResource::isSyncPending() || scenarioLoading) {
        // A zero delta keeps users of the clock from moving on during the wait. The exit request
        // is looked at only after loading is done.
        module.clock.delta = 0;
        return 0;
    }

    if (requests.exitRequested != 0) {
        if (!exitReady(requests)) {
            // While the exit waits for a save, the clock and the scenario stand still too.
            return 0;
        }
        KagHost::current().storyState().sceneRequest = {-1, 1};
        requests.exitRequested = 0;
        requests.exitWaitSince.reset();
        return 1;
    }

    const bool advanced = advanceClock(frameTime, module.clock.fixedStep != 0);
    if (!advanced) {
        kagLog(100, kUpdateLogSource, __LINE__, "<<< Proccess skipped >>>");
    }

    if (requests.reverseMode != 0) {
        // Set anew in each update and ahead of the step, so that the step below can act on it in
        // the same frame.
        setJumpRequest(std::make_shared<ToPrevPageLastInputRequest>());
    }

    // This comes before the step, so the watch sees the position the previous update reached.
    checkLineWatch(module);
    if (module.frameHook) {
        module.frameHook(frameTime);
    }

    std::int32_t result = 0;
    // A held auto save stops the scenario for this update, so it cannot move past the place to be
    // saved; carryOutSaveRequest below then lifts the hold.
    const bool autoSaveHolds = requests.autoSaveRequested != 0 && requests.autoSaveHold != 0;
    if (advanced && module.paused == 0 && !autoSaveHolds && module.scenario != nullptr) {
        const StepResult step = runStepLoop(module);
        if (step.endStory) {
            // A failed step leaves at once, without the save requests and the busy bit.
            return 1;
        }
        result = step.result;
        if (result > 0) {
            bool returnAtOnce = false;
            result = finishFlow(module, result, returnAtOnce);
            if (returnAtOnce) {
                return result;
            }
        }
    }

    // Done after the step, so a save takes the position this frame has reached, including a
    // scenario that finishFlow has just switched to.
    carryOutSaveRequest(module);
    updateStageBusy(module);
    if (dravel::fw::isDispDebugString()) {
        printPlayMode(module);
    }
    return result;
}

} // namespace mirel::app::krkrz::Kag
