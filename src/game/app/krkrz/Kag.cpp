/*
 * Keeps the story engine's play mode, clock, stage and watch values in three function-local
 * records that the free functions read and write, and runs the passes that touch every layer.
 * `initialize` and `terminate` bracket a play: the first loads the configuration and colour
 * conditions and makes the flow log, the second releases them and empties the layer set.
 * `terminate` itself resets none of the plain values, so they carry over into the next start
 * unless a setter changes them. The records have no lock, so callers must not use them from
 * several threads at once.
 */
#include "game/app/krkrz/Kag.h"

#include <utility>

#include "game/app/krkrz/KAGColorCondition.h"
#include "game/app/krkrz/KAGConfig.h"
#include "game/app/krkrz/KAGFlowLogger.h"
#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGResource.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/KagPlay.h"

namespace mirel::app::krkrz::Kag {
namespace {

struct KagState {
    std::int32_t playMode = 0;
    std::int32_t playSubIndex = 0;
    std::int32_t now = 0;
    std::int32_t frameStep = 0;
    std::shared_ptr<KagScenario> running;
    std::shared_ptr<KAGFlowLogger> flowLogger;
};

// Stand-in values of the stage (see Kag.h).
struct KagStageValues {
    std::int32_t baseTransition[2] = {0, 0};
    std::int32_t quakeX = 0;
    std::int32_t quakeY = 0;
    bool blur = false;
    std::uint8_t drawMode = 0;
    // Not owned: the layer must outlive its stay here, because `applyTextLayerOpacity`
    // dereferences it. Pass null to `setCurrentTextLayer` before the layer goes.
    KAGLayer* textLayer = nullptr;
    std::int32_t textDisplayMode = 0;
    std::int32_t glyphOpacity = 0;
    std::int32_t blurPage = 2;
};

struct KagWatchValues {
    std::int32_t watchPage = -1;
    std::int32_t watchLine = -1;
    std::function<void(bool)> lineWatch;
    std::shared_ptr<KAGLayer> pressedButton;
};

// A static inside the function is built on first use, so the record is ready even for a call made
// while other files' globals are being constructed.
KagWatchValues& watchValues()
{
    static KagWatchValues values;
    return values;
}

KagStageValues& stageValues()
{
    static KagStageValues values;
    return values;
}

KagState& kagState()
{
    static KagState kag;
    return kag;
}

} // namespace

void initialize()
{
    // Stand-in: the renderer is made here too once it exists.
    KAGConfig::load();
    KAGColorCondition::startUp();
    createFlowTracker();
    kagState().flowLogger = std::make_shared<KAGFlowLogger>();
    // Last, as the service's construction ends with it.
    KAGService::instance().startFontCreator();
}

void terminate()
{
    // First, as the service's destruction starts with it.
    KAGService::instance().stopFontCreator();
    releaseFlowTracker();
    kagState().flowLogger.reset();
    KAGConfig::release();
    KAGColorCondition::shutDown();
    KAGService::instance().stateManager()->layerSet()->clear();
    KAGResource::clearPending();
}

// The pointer does not own the log and goes stale at `terminate`, or at another `initialize`,
// which replaces the log.
KAGFlowLogger* flowLogger()
{
    return kagState().flowLogger.get();
}

void stopAllHaze()
{
    for (const std::shared_ptr<KAGLayer>& layer : KAGService::instance().stateManager()->layerSet()->layers()) {
        layer->stopHaze();
    }
}

void clearAllMovers()
{
    for (const std::shared_ptr<KAGLayer>& layer : KAGService::instance().stateManager()->layerSet()->layers()) {
        layer->setMover(nullptr, false);
    }
}

void removeSuperposeLayers(std::int32_t page)
{
    const auto manager = KAGService::instance().stateManager();
    // Bounded by the layer count, so a layer the set cannot remove ends the walk.
    for (std::size_t left = manager->layerSet()->layers().size(); left > 0; --left) {
        // Looked up afresh each round, since `getLayer` hands back one match at a time. With three
        // layers, two of them matching, two rounds remove a layer and the third finds null and
        // stops.
        const std::shared_ptr<KAGLayer> superpose = manager->getLayer("superpose", page);
        if (superpose == nullptr) {
            break;
        }
        manager->removeLayer(superpose);
    }
}

bool checkPlayMode()
{
    const KagState& kag = kagState();
    switch (kag.playMode) {
    case 1:
    case 2:
    case 5:
        return true;
    case 6:
        // Both ends count: 14 and 39 pass, 13 and 40 fail. `setPlayMode(6)` alone leaves the
        // sub-index at 0, so the test is false.
        return kag.playSubIndex >= 14 && kag.playSubIndex <= 39;
    default:
        // Mode 4 tests the running scenario against the last-episode list;
        // the scenario runtime plugs that in together with its scenarios.
        return false;
    }
}

void setPlayMode(std::int32_t mode, std::int32_t subIndex)
{
    kagState().playMode = mode;
    kagState().playSubIndex = subIndex;
}

std::int32_t now()
{
    return kagState().now;
}

void setNow(std::int32_t milliseconds)
{
    kagState().now = milliseconds;
}

std::int32_t frameStep()
{
    return kagState().frameStep;
}

void setFrameStep(std::int32_t milliseconds)
{
    kagState().frameStep = milliseconds;
}

std::shared_ptr<KagScenario> runningScenario()
{
    return kagState().running;
}

// Dropping the previous scenario here may destroy it; a caller of `runningScenario` holds its own
// share, which keeps it alive.
void setRunningScenario(std::shared_ptr<KagScenario> scenario)
{
    kagState().running = std::move(scenario);
}

void updateLayers()
{
    const std::shared_ptr<KAGLayerSet<KAGLayer>> layerSet = KAGService::instance().stateManager()->layerSet();
    const auto& layers = layerSet->layers();
    // The walk needs a list whose other iterators stay valid when one layer is erased, as with
    // std::list; a std::vector would break it.
    for (auto at = layers.begin(); at != layers.end();) {
        // Stepped past before the layer may leave the list.
        const std::shared_ptr<KAGLayer> layer = *at++;
        // The local shared pointer keeps the layer alive through its own removal.
        if (!layer->updateFrame(true)) {
            layerSet->removeLayer(layer);
        }
    }
}

void setBaseTransitionState(std::int32_t which, std::int32_t value)
{
    if (which == 0 || which == 1) {
        stageValues().baseTransition[which] = value;
    }
}

bool isBaseTransitionRunning()
{
    return stageValues().baseTransition[0] != 0 || stageValues().baseTransition[1] != 0;
}

std::int32_t quakeX()
{
    return stageValues().quakeX;
}

std::int32_t quakeY()
{
    return stageValues().quakeY;
}

void setQuakeOffsets(std::int32_t x, std::int32_t y)
{
    stageValues().quakeX = x;
    stageValues().quakeY = y;
}

bool blurTransition()
{
    return stageValues().blur;
}

void setBlurTransition(bool on)
{
    stageValues().blur = on;
}

std::uint8_t drawMode()
{
    return stageValues().drawMode;
}

void setDrawMode(std::uint8_t mode)
{
    stageValues().drawMode = mode;
}

std::int32_t textLayerDisplayMode()
{
    return stageValues().textLayer ? stageValues().textDisplayMode : 0;
}

void setCurrentTextLayer(KAGLayer* layer, std::int32_t displayMode)
{
    stageValues().textLayer = layer;
    stageValues().textDisplayMode = displayMode;
}

void applyTextLayerOpacity()
{
    KagStageValues& values = stageValues();
    if (values.textLayer != nullptr) {
        // A copy made at the call, so later opacity changes show only after another call; an
        // opacity of 2 gives 2000. Without a text layer the last value stays.
        values.glyphOpacity = values.textLayer->opacity() * 1000;
    }
}

std::int32_t textGlyphOpacity()
{
    return stageValues().glyphOpacity;
}

std::int32_t blurPage()
{
    return stageValues().blurPage;
}

void setBlurPage(std::int32_t page)
{
    stageValues().blurPage = page;
}

void setLineWatch(std::int32_t line, std::function<void(bool)> callback)
{
    KagWatchValues& values = watchValues();
    values.watchPage = -1;
    values.watchLine = line;
    values.lineWatch = std::move(callback);
}

std::int32_t watchPage()
{
    return watchValues().watchPage;
}

std::int32_t watchLine()
{
    return watchValues().watchLine;
}

// Refers to the live slot, not a copy. A callback that sets a new watch while invoked through this
// reference would replace itself mid-call, so copy it first.
const std::function<void(bool)>& lineWatch()
{
    return watchValues().lineWatch;
}

void setPressedButton(std::shared_ptr<KAGLayer> layer)
{
    // Shares ownership, so the layer stays alive while held here even after it has left the layer
    // set.
    watchValues().pressedButton = std::move(layer);
}

const std::shared_ptr<KAGLayer>& pressedButton()
{
    return watchValues().pressedButton;
}

} // namespace mirel::app::krkrz::Kag

// Placeholder bodies for the interface the module's two halves share; the
// per-frame update and the stage resets replace them.
namespace mirel::app::krkrz::Kag {

std::int32_t update(float)
{
    return 0;
}

bool advanceClock(float, bool)
{
    return false;
}

void resetStage(bool) {}

void resetColorAndOverlays(bool, bool) {}

} // namespace mirel::app::krkrz::Kag
