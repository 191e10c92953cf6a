// The KAG service's resets before a jump: the reset callbacks of the fixed
// timeline contexts, the full context reset and the looping sounds.
#include <algorithm>
#include <vector>

#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
namespace {

using dravel::fw::timeline::HashedName;

constexpr const char* kServiceLogSource = "KAGService";
// These two numbers are places in `kCommandTypeTags`: the 43rd entry is "play play_" and the 45th
// "seloop seloop_". They must follow any change to that table.
constexpr std::uint8_t kBgmPlayType = 43;
constexpr std::uint8_t kLoopSeType = 45;

} // namespace

// Called once by the constructor, after the fixed contexts exist. The callbacks reach module state
// through `Kag` only when they run, so registering them needs no running story.
void KAGService::addFixedResets()
{
    const auto add = [this](KAGFixedContext which, ContextReset reset) {
        // Replaces an earlier callback of the same context, whereas `addLayerReset` keeps the
        // first one.
        contextResets_.insert_or_assign(fixedContext(which), std::move(reset));
    };
    // These ten contexts were requested before the builder's listener was set, so their layer
    // resets have to be added by hand.
    for (const KAGFixedContext page :
         {KAGFixedContext::lb_0, KAGFixedContext::lb_1, KAGFixedContext::lb_2, KAGFixedContext::lb_3,
          KAGFixedContext::lb_4, KAGFixedContext::lf_0, KAGFixedContext::lf_1, KAGFixedContext::lf_2,
          KAGFixedContext::lf_3, KAGFixedContext::lf_4}) {
        addLayerReset(*fixedContext(page));
    }
    // The mode "setmirelmode" selects.
    add(KAGFixedContext::title, [this](const TlContext*) { stateManager_->storymode_ = 0; });
    add(KAGFixedContext::bm, [this](const TlContext*) { stateManager_->blendmode_ = 0; });
    add(KAGFixedContext::voice, [](const TlContext*) { KagSound::stopAllVoices(); });
    add(KAGFixedContext::cond, [this](const TlContext*) { stateManager_->colorCondition().reset(); });
    add(KAGFixedContext::cine, [this](const TlContext*) {
        stateManager_->removeLayerBothPages(names_.cinescoU.name().c_str());
        stateManager_->removeLayerBothPages(names_.cinescoD.name().c_str());
    });
    add(KAGFixedContext::haze, [](const TlContext*) { Kag::stopAllHaze(); });
    // The noise layer may exist on one page, both or neither; a page without it is skipped.
    add(KAGFixedContext::noiz, [this](const TlContext*) {
        for (const std::int32_t page : {kForePage, kBackPage}) {
            if (const std::shared_ptr<KAGLayer> noise = stateManager_->getLayer("noise", page)) {
                noise->resetNoise();
            }
        }
    });
    add(KAGFixedContext::move, [](const TlContext*) { Kag::clearAllMovers(); });
    // Superpose layers are touched only while a scenario runs, and then on both pages.
    add(KAGFixedContext::sp, [](const TlContext*) {
        if (Kag::runningScenario() != nullptr) {
            Kag::removeSuperposeLayers(kForePage);
            Kag::removeSuperposeLayers(kBackPage);
        }
    });
    // The module's effects, text window and modes back to what a stage
    // reset leaves.
    add(KAGFixedContext::smud, [](const TlContext*) { Kag::endBlurAtOnce(); });
    add(KAGFixedContext::wlay, [](const TlContext*) { Kag::refreshTextLayout(); });
    // Only a window that exists is reset; the module makes it when a story
    // starts.
    add(KAGFixedContext::wimg, [](const TlContext*) {
        if (Kag::textLayer() != nullptr) {
            Kag::setTextWindowBackground(0);
        }
    });
    add(KAGFixedContext::quak, [](const TlContext*) { Kag::stopQuake(); });
    add(KAGFixedContext::txsp, [](const TlContext*) {
        if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
            text->revealStyle().speedOverride = 0;
        }
    });
    // Clears the anti-quake bit alone and leaves the other draw options as they are. The cast is
    // needed because `~` and `&` work on int.
    add(KAGFixedContext::antq,
        [](const TlContext*) { Kag::setDrawMode(static_cast<std::uint8_t>(Kag::drawMode() & ~Kag::kAntiQuakeBit)); });
    // A single context reset restores the text window; during a full reset the flag suppresses
    // that, so the jump does not hide the window through this callback.
    add(KAGFixedContext::txvi, [this](const TlContext*) {
        if (!resetting_) {
            Kag::restoreTextWindow();
        }
    });
    add(KAGFixedContext::wdvi, [](const TlContext*) { Kag::applyVisibleFrame(); });
    add(KAGFixedContext::fbmd, [](const TlContext*) { Renderer::setRequestedFramebufMode(0); });
    add(KAGFixedContext::ffmd, [](const TlContext*) { Kag::setFixedStep(false); });
    add(KAGFixedContext::nocm, [](const TlContext*) { Kag::moduleState().stage.noCameraReset = 0; });
    add(KAGFixedContext::dm, [](const TlContext*) {
        // The local shared pointer keeps the scenario alive until the call has returned, even if
        // the module lets go of it meanwhile.
        if (const std::shared_ptr<KagScenario> scenario = Kag::runningScenario()) {
            scenario->leaveDemoMode();
        }
    });
}

// The order is: sound effects and voices, cursors, the context callbacks, the looping sounds, and
// the stage last. `jump` only decides which looping sounds survive; null stops all looping effects
// and leaves the music alone.
void KAGService::resetAllContexts(const JumpInfo* jump) const
{
    if (Kag::runningScenario() != nullptr) {
        KagSound::stopAllSe();
        // Asks again after the effects have stopped, so voices are stopped here only if the
        // scenario is still there.
        if (Kag::runningScenario() != nullptr) {
            KagSound::stopAllVoices();
        }
    }
    if (const std::shared_ptr<KAGTextLayer> text = Kag::textLayer()) {
        text->pageCursor().setVisible(false);
        text->lineCursor().setVisible(false);
    }
    kagLog(100, kServiceLogSource, __LINE__, "[KAGService] Reset all context");
    // Marks the full reset for the callbacks. It has to be cleared again afterwards, or later
    // single resets of `txvi` would do nothing.
    resetting_ = true;
    // A callback must not create a new "lf_" or "lb_" context: the builder's listener would then
    // insert into `contextResets_` while this loop walks it.
    for (const auto& [context, reset] : contextResets_) {
        reset(context);
        kagLogV(100, kServiceLogSource, __LINE__, "[KAGService] -> context %s", context->name.c_str());
    }
    // `addFixedResets` gives the `play` context no callback, so background music is decided here,
    // from the path of the jump.
    resetLoopSounds(jump);
    resetting_ = false;
    Kag::resetStage(false);
}

// Lets sounds that the replayed path starts anyway play on without a break. A path with one
// `seloop` span for file A and no `play` span stops the music, keeps A's loop and ends the other
// loops.
void KAGService::resetLoopSounds(const JumpInfo* jump)
{
    if (jump == nullptr || jump->path == nullptr) {
        KagSound::stopAllLoopSe();
        return;
    }
    bool musicComes = false;
    std::vector<HashedName> kept;
    for (const JumpInfo::Cursor& cursor : *jump->path) {
        const ScenarioSpan* span = cursor.span();
        if (span == nullptr) {
            continue;
        }
        // Only the presence of a music span counts. Its file is not compared with the music
        // playing now, which is left to the replay.
        if (span->type() == kBgmPlayType) {
            musicComes = true;
        } else if (span->type() == kLoopSeType) {
            // The file attribute is the identity of a loop: it must be spelt like the list entry's
            // name for the loop to be kept. Several spans with the same file are entered once.
            HashedName name(getSoundFileAttribute(span->data()->attributes()));
            if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
                kagLogV(200, kServiceLogSource, __LINE__, "KAGService: No reset loop se %s", name.name().c_str());
                kept.push_back(std::move(name));
            }
        }
    }
    if (!musicComes) {
        KagSound::stopAllBgm();
    }
    // The predicate also stops the sound, because removing an entry from the list is not relied on
    // to silence it. An entry without a sound object is dropped too, unless its name is kept.
    std::erase_if(KagSound::loopSeList(), [&kept](KagSound::NamedSoundEntry& entry) {
        if (std::find(kept.begin(), kept.end(), HashedName(entry.name)) != kept.end()) {
            return false;
        }
        if (entry.sound != nullptr) {
            entry.sound->stop(0.0f);
        }
        return true;
    });
}

} // namespace mirel::app::krkrz
