// The `Kag` module's life cycle: initialisation, teardown and the two stage
// resets.
#include <memory>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr std::uint16_t kScreenWidth = 1920;
constexpr std::uint16_t kScreenHeight = 1080;

void clearImageCache()
{
    // The loader may not exist, in which case there is no cache to clear.
    if (const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance()) {
        loader->getImageCache().clearCache();
    }
}

std::vector<std::string> playedSpecialScenarios()
{
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    // Without common data the list is empty, and the flow logger starts with no entries.
    return root != nullptr ? root->context.flowlogger.collectSpecialScenarioNames() : std::vector<std::string>();
}

// The state manager's colour condition back to none, every matrix identity,
// the condition override switch on.
void resetColourConditions()
{
    KAGColorCondition::resetAll();
    ColorConditionState& condition = moduleService().stateManager()->colorCondition();
    condition.reset();
    // Set after the reset, so that whatever value the reset leaves in the switch doesn't last.
    condition.tagactive_ = true;
}

// The modes that the stage tags switch on and the resets switch off, and the
// text style the style tags changed.
void clearStageModes(KagModuleState& module)
{
    module.stage.noCameraReset = 0;
    moduleService().stateManager()->storymode_ = 0;
    // Clears the lowest bit and leaves the other options as they were: 7 becomes 6.
    module.stage.drawOptions = static_cast<std::uint8_t>(module.stage.drawOptions & ~1u);
    if (module.textLayer != nullptr) {
        module.textLayer->layout().resetGlyphStyle();
    }
}

void removeSuperposeOfBothPages()
{
    // Does nothing while no scenario is running. Each page needs its own call, as the lookup
    // behind it takes one page.
    if (moduleState().scenario != nullptr) {
        removeSuperposeLayers(1);
        removeSuperposeLayers(0);
    }
}

} // namespace

// Starts a new play. The module state is reset on each call, while the renderer, the configuration
// and the colour setup are made just when no renderer exists. A second call without terminate
// between them keeps those.
std::int32_t initialize(KagHost& host)
{
    // The host goes in first, because the steps below reach the common data and the story state
    // through KagHost::current().
    KagHost::install(&host);
    KagModuleState& module = moduleState();
    module.service = &KAGService::instance();
    module.service->startFontCreator();

    setRunningScenario(nullptr);
    module.clock = KagClockState();
    module.requests = KagRequests();
    // Replaced before the renderer block, so the text background index read there is that of the
    // fresh stage state.
    module.stage = KagStageState();
    module.stageCapture.reset();
    clearBlur();
    module.quake.reset();

    module.flowLogger = std::make_shared<KAGFlowLogger>();
    module.flowLogger->setEntries(playedSpecialScenarios());

    module.requests.pendingJump.reset();

    module.textConfig = KAGTextConfig::loadFromResourceRoot();

    module.requests.reverseMode = 0;
    module.stage.textWindowDrawn = 0;
    // Every system mode switch starts off with a new play.
    KagSound::setBgmNonStopMode(false);
    module.textureMag = 0;
    // Takes the demo mode out of the save block mask; blocks set for other reasons stay.
    KagHost::current().storyState().saveBlockMask &= ~StoryFrameState::kDemoMode;

    // The renderer pointer marks whether the one-time setup has been done. terminate resets it, so
    // the next initialize runs this block again.
    if (module.renderer == nullptr) {
        KAGConfig::load();
        // Loads the colour configuration with identity matrices.
        KAGColorCondition::startUp();
        module.renderer = std::make_unique<Renderer>();
        module.renderer->Init(kScreenWidth, kScreenHeight);
        setTextWindowBackground(module.stage.textBgIndex);
        if (module.textLayer != nullptr) {
            module.textLayer->setVisible(false);
        }
        module.paused = 0;
        module.autoPlay = 0;
        clearImageCache();
        createFlowTracker();
    }
    return 1;
}

// Takes the module down while the service and the host are still in place, and lets go of those
// two last. Steps added here that use moduleService() or KagHost::current() belong before those
// lines.
void terminate()
{
    KagModuleState& module = moduleState();
    // Remembered at the start, so the sound stops further down don't depend on what the teardown
    // in between does to the scenario.
    const bool hadScenario = module.scenario != nullptr;
    if (hadScenario) {
        KagSound::stopAllBgm();
    }
    clearBlur();
    module.quake.reset();
    releaseFlowTracker();
    clearPendingScenarios();
    // Needs the state manager, which is reached through the service, so it has to come before the
    // service pointer is dropped.
    moduleService().stateManager()->clearLayers();
    module.textLayer.reset();
    module.windowLayer.reset();
    module.textConfig.reset();
    module.animations.clear();
    module.stageCapture.reset();
    if (module.renderer != nullptr) {
        // Term runs while the object still exists. The reset after it also makes the next
        // initialize set up the renderer anew.
        module.renderer->Term();
        module.renderer.reset();
    }
    if (hadScenario) {
        if (!KagSound::bgmNonStopMode()) {
            KagSound::stopAllBgm();
        }
        KagSound::stopAllVoices();
        KagSound::stopAllLoopSe();
        KagSound::stopAllSe();
    }
    setRunningScenario(nullptr);
    KAGConfig::release();
    // The state manager's condition tables and the record a key selected.
    KAGColorCondition::shutDown();
    GlyphAtlas::clear();
    ComponentTexture::releaseBuiltIns();
    KAGResource::clearPending();
    clearImageCache();
    // The last use of the service; the pointer is cleared right after it.
    moduleService().stopFontCreator();
    module.service = nullptr;
    KagHost::install(nullptr);
}

// Brings the stage back to its neutral state. A full reset also restores the text window and its
// opacity and stops more of the sound; the remaining steps are the same for both.
void resetStage(bool full)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    if (full) {
        stage.windowOpacity = 255;
        restoreTextWindow();
    }

    module.clock.fixedStep = 0;
    stopQuake();
    endBlurAtOnce();

    resetColourConditions();

    if (module.scenario != nullptr) {
        // A full reset stops music, voices, looped and single effects; with the non-stop mode on,
        // the music plays on. A partial reset stops voices and single effects, and leaves music
        // and looped effects running.
        if (full && !KagSound::bgmNonStopMode()) {
            KagSound::stopAllBgm();
            KagSound::stopAllVoices();
            KagSound::stopAllLoopSe();
        } else {
            KagSound::stopAllVoices();
            if (full) {
                KagSound::stopAllLoopSe();
            }
        }
        KagSound::stopAllSe();
    }

    if (KAGTextLayer* text = module.textLayer.get()) {
        // The text layer can be missing, so its cursors and the rewind below are each guarded.
        text->pageCursor().setVisible(false);
        text->lineCursor().setVisible(false);
    }
    refreshTextLayout();
    if (module.textLayer != nullptr) {
        module.textLayer->rewindTo(nullptr);
    }
    removeSuperposeOfBothPages();
    setTextWindowBackground(0);
    clearStageModes(module);
    clearAllMovers();
    Renderer::setRequestedFramebufMode(0);
    moduleService().stateManager()->blendmode_ = 0;
    clearLoadingLayer();
}

// The narrower of the two resets: it shares the colour, mode, superpose, blend and loading-layer
// steps with resetStage. It calls none of that function's steps for sound, quake, blur, movers,
// cursors or window background. A caller can keep the colour conditions, and can have the window
// and text layers shown again.
void resetColorAndOverlays(bool resetWindow, bool keepColours)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    if (resetWindow) {
        if (module.windowLayer != nullptr) {
            module.windowLayer->setVisible(true);
        }
        if (module.textLayer != nullptr) {
            module.textLayer->setVisible(true);
        }
        stage.windowOpacity = 255;
        restoreTextWindow();
    }
    if (!keepColours) {
        resetColourConditions();
    }
    module.clock.fixedStep = 0;
    clearStageModes(module);
    Renderer::setRequestedFramebufMode(0);
    removeSuperposeOfBothPages();
    // Lets go of the text lock in the story state, which resetStage doesn't do.
    KagHost::current().storyState().textShowingLock = false;
    moduleService().stateManager()->blendmode_ = 0;
    clearLoadingLayer();
}

// Drops the layer that the scenario has noted as loading, and does nothing without a scenario or
// such a layer.
void clearLoadingLayer()
{
    KagScenario* scenario = moduleState().scenario.get();
    if (scenario == nullptr || scenario->loadingLayer() == nullptr) {
        return;
    }
    // This copy keeps the layer alive once the scenario has let go of it, for the log line and the
    // removal. The scenario's reference is cleared first, so it no longer points at the layer
    // while that is being removed.
    const std::shared_ptr<KAGLayer> layer = scenario->loadingLayer();
    scenario->setLoadingLayer(nullptr);
    kagLogV(100, "Kag.cpp", __LINE__, "Clear loading layer %s", layer->storage().c_str());
    removeLayer(layer);
}

} // namespace mirel::app::krkrz::Kag
