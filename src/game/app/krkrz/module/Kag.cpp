// The `Kag` module's state and the accessors that the stage, the tags and
// the frames read and set.
#include "game/app/krkrz/module/Kag.h"

#include <utility>

#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

// Defined here, where the headers of the owned types are included, so that their destructors are
// known when the state is destroyed.
KagModuleState::KagModuleState() = default;
KagModuleState::~KagModuleState() = default;

namespace Kag {

KagModuleState& moduleState()
{
    // One state for the whole process, made on first use. The accessors below all read or write
    // this object, so a value set through one is visible at once to the others.
    static KagModuleState state;
    return state;
}

KAGService& moduleService()
{
    // A raw pointer that the state does not own; null falls back to the service's own `instance`.
    KAGService* service = moduleState().service;
    return service != nullptr ? *service : KAGService::instance();
}

KAGFlowLogger* flowLogger()
{
    // A borrowed pointer, null while no log exists. The module state owns the log, so callers
    // should fetch it again instead of storing it.
    return moduleState().flowLogger.get();
}

std::shared_ptr<const KAGTextConfig> textConfig()
{
    return moduleState().textConfig;
}

std::uint8_t stepped()
{
    return moduleState().clock.stepped;
}

float frameInterval()
{
    return moduleState().clock.frameInterval;
}

void setFrameInterval(float seconds)
{
    moduleState().clock.frameInterval = seconds;
}

bool fixedStep()
{
    return moduleState().clock.fixedStep != 0;
}

void setFixedStep(bool on)
{
    moduleState().clock.fixedStep = on ? 1 : 0;
}

bool paused()
{
    return moduleState().paused != 0;
}

void setPaused(bool on)
{
    moduleState().paused = on ? 1 : 0;
}

void requestExit()
{
    moduleState().requests.exitRequested = 1;
}

void requestQuickSave()
{
    moduleState().requests.quickSaveRequested = 1;
}

void requestSlotSave(std::int32_t slot)
{
    KagRequests& requests = moduleState().requests;
    requests.slotSaveRequested = 1;
    // There is one place for the slot number, so a second request before the update has served the
    // first replaces it.
    requests.saveSlot = slot;
}

// The last call decides about `hold`: a request with true followed by one with false no longer
// holds the timeline.
void requestAutoSave(bool hold)
{
    KagRequests& requests = moduleState().requests;
    requests.autoSaveRequested = 1;
    requests.autoSaveHold = hold ? 1 : 0;
}

void setSaveOptions(bool withSystem, bool flush)
{
    KagRequests& requests = moduleState().requests;
    requests.saveWithSystem = withSystem ? 1 : 0;
    requests.saveFlush = flush ? 1 : 0;
}

bool isAutoSaveRequested()
{
    return moduleState().requests.autoSaveRequested != 0;
}

void requestSaveAfterLoad()
{
    moduleState().requests.saveAfterLoad = 1;
}

bool saveAfterLoad()
{
    return moduleState().requests.saveAfterLoad != 0;
}

// Leaves `saveAfterLoad` set, so a further call before it is cleared raises the request again. The
// request is made without `hold`, which also cancels the hold of an automatic save already
// waiting.
void raiseSaveAfterLoad()
{
    if (moduleState().requests.saveAfterLoad == 0) {
        return;
    }
    requestAutoSave(false);
    setSaveOptions(true, true);
}

bool returnSaveWaiting()
{
    return moduleState().requests.returnSaveWaiting != 0;
}

void setReturnSaveWaiting(bool on)
{
    moduleState().requests.returnSaveWaiting = on ? 1 : 0;
}

bool reverseMode()
{
    return moduleState().requests.reverseMode != 0;
}

void setReverseMode(bool on)
{
    moduleState().requests.reverseMode = on ? 1 : 0;
}

std::int32_t now()
{
    return moduleState().clock.time;
}

void setNow(std::int32_t milliseconds)
{
    // Sets the time alone; the step returned by `frameStep` is kept separately and does not
    // follow.
    moduleState().clock.time = milliseconds;
}

std::int32_t frameStep()
{
    return moduleState().clock.delta;
}

void setFrameStep(std::int32_t milliseconds)
{
    moduleState().clock.delta = milliseconds;
}

std::shared_ptr<KagScenario> runningScenario()
{
    // The copy shares ownership, so a caller that keeps it in a local can go on using the scenario
    // after `setRunningScenario` has replaced it. Null means that no scenario runs.
    return moduleState().scenario;
}

void setRunningScenario(std::shared_ptr<KagScenario> scenario)
{
    moduleState().scenario = std::move(scenario);
}

bool isBaseTransitionRunning()
{
    const KagStageState& stage = moduleState().stage;
    // A start time of 0 means not running, so a transition that begins has to store a non-zero
    // time to be seen here.
    return stage.fadeStart != 0 || stage.ruleStart != 0;
}

std::int32_t stageBlendMode()
{
    // By reference: a copy would count the manager's owners up and down per draw.
    const auto& manager = KAGService::instance().stateManager();
    // -1 stands for no manager and differs from 0, the mode that the `bm` context's reset
    // restores.
    return manager ? manager->blendmode_ : -1;
}

std::int32_t quakeX()
{
    // The offset is stored as a float and the cast cuts towards zero: 2.7 gives 2 and -2.7 gives
    // -2.
    return static_cast<std::int32_t>(moduleState().stage.quakeX);
}

std::int32_t quakeY()
{
    return static_cast<std::int32_t>(moduleState().stage.quakeY);
}

void setQuakeOffsets(std::int32_t x, std::int32_t y)
{
    moduleState().stage.quakeX = static_cast<float>(x);
    moduleState().stage.quakeY = static_cast<float>(y);
}

bool blurTransition()
{
    return moduleState().stage.blurColorBlend != 0;
}

void setBlurTransition(bool on)
{
    moduleState().stage.blurColorBlend = on ? 1 : 0;
}

std::uint8_t drawMode()
{
    return moduleState().stage.drawOptions;
}

void setDrawMode(std::uint8_t mode)
{
    // Replaces all the options at once. To change one bit, start from `drawMode()` and mask, as
    // the `antq` reset does.
    moduleState().stage.drawOptions = mode;
}

std::int32_t textLayerDisplayMode()
{
    const KagStageState& stage = moduleState().stage;
    // The stored mode counts only while a text layer is set; without one the answer is 0, whatever
    // mode was stored last.
    return stage.displayTextLayer != nullptr ? stage.textDisplayMode : 0;
}

void setCurrentTextLayer(KAGLayer* layer, std::int32_t displayMode)
{
    // The layer is not owned, and `applyTextLayerOpacity` dereferences it, so it must be replaced
    // or set to null before the layer is destroyed.
    moduleState().stage.displayTextLayer = layer;
    moduleState().stage.textDisplayMode = displayMode;
}

void applyTextLayerOpacity()
{
    KagStageState& stage = moduleState().stage;
    if (stage.displayTextLayer != nullptr) {
        // Glyph opacity is kept at a thousand times the layer's scale: 255 becomes 255000. Without
        // a text layer the last value stays.
        stage.glyphOpacity = stage.displayTextLayer->opacity() * 1000;
    }
}

std::int32_t textGlyphOpacity()
{
    return moduleState().stage.glyphOpacity;
}

std::int32_t blurPage()
{
    return moduleState().stage.blurPage;
}

void setBlurPage(std::int32_t page)
{
    moduleState().stage.blurPage = page;
}

void setLineWatch(std::int32_t line, std::function<void(bool)> callback)
{
    KagRequests& requests = moduleState().requests;
    // Page, line and callable are replaced together, so nothing of an earlier watch remains.
    requests.watchPage = -1;
    requests.watchLine = line;
    requests.lineWatch = std::move(callback);
}

std::int32_t watchPage()
{
    return moduleState().requests.watchPage;
}

std::int32_t watchLine()
{
    return moduleState().requests.watchLine;
}

const std::function<void(bool)>& lineWatch()
{
    // A reference to the stored callable. Calling `setLineWatch` from inside the callback would
    // replace the function that is running, so a caller should copy it first.
    return moduleState().requests.lineWatch;
}

void setPressedButton(std::shared_ptr<KAGLayer> layer)
{
    // Shares ownership, so the layer stays alive as long as it is held here, even after it has
    // left the stage; passing null releases it.
    moduleState().stage.pressedButton = std::move(layer);
}

const std::shared_ptr<KAGLayer>& pressedButton()
{
    return moduleState().stage.pressedButton;
}

} // namespace Kag
} // namespace mirel::app::krkrz
