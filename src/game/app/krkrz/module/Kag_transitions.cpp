// Stage transitions: the back page's picture replaces the front one. The
// new picture is made of held front layers that the game pass draws into
// the stage capture and blends over the old one (crossfade, rule image,
// wave or scroll); `Kag::update` ends each at its time and the scenario
// releases the held layers, while the retired old ones are dropped.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {
namespace {

using LayerRef = std::shared_ptr<KAGLayer>;
// By code: the exchange walks the back page in code order.
using LayerByCode = std::map<std::string, LayerRef>;

constexpr std::uint32_t kHeld = 1;

KAGStateManager<KAGLayer>& stage()
{
    return *Kag::moduleService().stateManager();
}

ComponentMesh* firstMesh(const KAGLayer& layer)
{
    return layer.meshes().empty() ? nullptr : layer.meshes().front().get();
}

void releaseHeldLayers()
{
    if (const std::shared_ptr<KagScenario>& scenario = Kag::moduleState().scenario) {
        scenario->releaseHeldLayers();
    }
}

void addToHeldList(const LayerRef& layer)
{
    if (const std::shared_ptr<KagScenario>& scenario = Kag::moduleState().scenario) {
        scenario->addPendingCommand(layer);
    }
}

// Drawn into the stage capture until the transition ends.
void hold(const LayerRef& layer)
{
    if (ComponentMesh* mesh = firstMesh(*layer)) {
        mesh->holdWords = {kHeld, kHeld};
    }
    addToHeldList(layer);
}

// Stays visible with the old picture until the transition ends, then
// finishes.
void retire(const LayerRef& layer)
{
    if (ComponentMesh* mesh = firstMesh(*layer)) {
        mesh->holdWords = {0, 0};
    }
    layer->setStorageName(kDeadStorage);
    addToHeldList(layer);
}

// The picture, its load options and its storage name of `from`.
void takePicture(KAGLayer& to, const KAGLayer& from)
{
    to.applyLoadedImage(from.getTexture(0), KAGImageLoadRequest::fromLayer(from, from.getMeshParam()));
    to.setStorageName(from.storage().c_str());
}

// The rule and wave draws reshape the stage capture's mesh (quad, shader,
// rule picture); a transition that follows in the same frames starts from
// a fresh capture, which the game pass makes when it needs one.
void dropReshapedCapture()
{
    Kag::moduleState().stageCapture.reset();
}

bool newPictureFirst(std::int32_t scrollType)
{
    return scrollType == 2 || scrollType == 3;
}

// The front copy of a back layer, held.
LayerRef makeFrontCopy(const std::string& code, KAGLayer& back, bool keepEffects)
{
    LayerRef copy = stage().layerSet()->createLayer(nullptr, kPictureLayerKind, code.c_str());
    takePicture(*copy, back);
    copy->copyStateFrom(back, keepEffects);
    copy->copyButtonAndLinksFrom(back);
    // copyStateFrom moved the mover over unless it cloned it.
    if (back.mover() != nullptr) {
        copy->setMover(back.mover()->clone(), false);
    }
    if (code == KAGService::kCinescoUpName || code == KAGService::kCinescoDownName) {
        copy->setQuakeExempt(1);
    }
    hold(copy);
    return copy;
}

} // namespace

void KagExecContext::startTimedWait(std::int32_t milliseconds, bool keepEffects)
{
    KagModuleState& module = Kag::moduleState();
    KagStageState& state = module.stage;
    releaseHeldLayers();
    state.fadeStart = module.clock.time;
    state.fadeDuration = std::max(milliseconds, 1);
    if (host != nullptr && host->skipping()) {
        // On the way to a jump target: over by the next update.
        state.fadeOffset = state.fadeDuration;
    } else {
        state.fadeOffset = host != nullptr ? static_cast<std::int32_t>(host->duration()) : 0;
    }
    Kag::flipBaseLayer(keepEffects);
}

namespace Kag {

void flipBaseLayer(bool keepEffects)
{
    KAGStateManager<KAGLayer>& manager = stage();
    const LayerRef back = manager.backBase();
    if (back == nullptr || back->getTexture(0) == nullptr) {
        return;
    }
    const LayerRef base = manager.layerSet()->createLayer(nullptr, kBaseLayerKind, back->name().c_str());
    takePicture(*base, *back);
    base->copyStateFrom(*back, keepEffects);
    if (const LayerRef front = manager.foreBase()) {
        front->handOverEffectsTo(*base);
    }
    hold(base);
    setBaseLayer(base);
    // A whole-stage blur captures the stage from the first flip on.
    if (const std::shared_ptr<KAGTransBlur>& blur = currentBlur()) {
        blur->setStarted();
    }
}

void startBaseTransition(std::int32_t time, std::int32_t type, bool keepEffects)
{
    KAGStateManager<KAGLayer>& manager = stage();
    const LayerRef back = manager.backBase();
    if (back == nullptr || back->getTexture(0) == nullptr) {
        return;
    }
    std::shared_ptr<ComponentTexture> newPicture = back->getTexture(0);
    std::shared_ptr<ComponentTexture> oldPicture =
        manager.foreBase() != nullptr ? manager.foreBase()->getTexture(0) : nullptr;
    endBaseTransition();
    KagModuleState& module = moduleState();
    KagStageState& state = module.stage;
    state.scrollDuration = std::max(time, 1);
    state.scrollStart = module.clock.time;
    state.scrollType = type;
    if (newPictureFirst(type)) {
        state.scrollFrom = std::move(newPicture);
        state.scrollTo = std::move(oldPicture);
    } else {
        state.scrollFrom = std::move(oldPicture);
        state.scrollTo = std::move(newPicture);
    }
    flipBaseLayer(keepEffects);
}

void endBaseTransition()
{
    KagStageState& state = moduleState().stage;
    state.scrollStart = 0;
    state.scrollDuration = 0;
    const std::shared_ptr<ComponentTexture>& newPicture =
        newPictureFirst(state.scrollType) ? state.scrollFrom : state.scrollTo;
    // Without a scroll there is no new picture: the front base keeps its own.
    if (const LayerRef front = stage().foreBase(); front != nullptr && newPicture != nullptr) {
        front->setImageTexture(newPicture, 0, 0);
        front->setImageTexture(nullptr, 1, 0);
    }
    state.scrollFrom.reset();
    state.scrollTo.reset();
    releaseHeldLayers();
}

void exchangePages(bool keepEffects)
{
    LayerByCode backs;
    for (const LayerRef& layer : getAllLayers()) {
        backs.emplace(layer->name(), layer);
    }
    LayerByCode fronts;
    for (const LayerRef& layer : getLayersOfPage(kForePage, 0)) {
        if (!layer->staysAbove()) {
            fronts.emplace(layer->name(), layer);
        }
    }

    for (auto at = backs.begin(); at != backs.end();) {
        const std::string& code = at->first;
        KAGLayer& back = *at->second;
        if (const auto front = fronts.find(code); front != fronts.end()) {
            retire(front->second);
        }
        if (back.isDropped()) {
            back.setStorageName(kDeadStorage);
            at = backs.erase(at);
            continue;
        }
        makeFrontCopy(code, back, keepEffects);
        ++at;
    }

    for (const auto& [code, front] : fronts) {
        if (backs.contains(code) && !front->isDropped()) {
            continue;
        }
        if (!front->isDead()) {
            retire(front);
        }
        if (pressedButton() == front) {
            setPressedButton(nullptr);
        }
    }
}

void startRuleTransition(std::shared_ptr<ComponentTexture> rule, std::int32_t time, std::int32_t vague, bool crystal)
{
    endRuleTransition();
    KagModuleState& module = moduleState();
    KagStageState& state = module.stage;
    state.ruleTexture = std::move(rule);
    state.ruleDuration = std::max(time, 1);
    state.ruleVague = static_cast<float>(vague) / 255.0f;
    state.ruleWipeout = 0;
    state.ruleStart = module.clock.time;
    state.ruleCrystal = crystal ? 1 : 0;
}

void endRuleTransition()
{
    KagStageState& state = moduleState().stage;
    state.ruleStart = 0;
    state.ruleDuration = 0;
    state.ruleTexture.reset();
    state.ruleVague = 0.0f;
    state.ruleWipeout = 0;
    releaseHeldLayers();
    state.ruleShift = 0.0f;
    state.ruleCrystal = 0;
    dropReshapedCapture();
}

void endCrossfade()
{
    KagStageState& state = moduleState().stage;
    state.fadeStart = 0;
    state.fadeDuration = 0;
    state.fadeOffset = 0;
    releaseHeldLayers();
}

void endWave()
{
    KagStageState& state = moduleState().stage;
    state.waveStart = 0;
    state.waveDuration = 0;
    releaseHeldLayers();
    dropReshapedCapture();
}

std::int32_t crossfadeStart()
{
    return moduleState().stage.fadeStart;
}

bool isTransitionRunning()
{
    const KagStageState& state = moduleState().stage;
    return state.ruleStart != 0 || state.fadeStart != 0 || state.waveStart != 0 || state.scrollStart != 0;
}

} // namespace Kag
} // namespace mirel::app::krkrz
