// The `Kag` module's blur (the smudge effect): a fade in and out of blur,
// per layer through each layer's blur state or over the whole stage through
// a KAGTransBlur of the animation list.
#include <algorithm>
#include <memory>
#include <utility>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"

namespace mirel::app::krkrz::Kag {
namespace {

// The same selector is read in two ways: pageChosen compares it with the layer's page,
// categoryChosen with the layer's kind.
constexpr std::int32_t kBackSelector = 0;
constexpr std::int32_t kForeSelector = 1;
constexpr std::int32_t kAllSelector = 2;
constexpr std::int32_t kBlurHeldWord = 1;

// These two layers are recognised by name alone, and updateLayers clears them in each pass instead
// of blurring them.
bool isBlurBar(const KAGLayer& layer)
{
    return layer.name() == KAGService::kCinescoUpName || layer.name() == KAGService::kCinescoDownName;
}

// Consulted only for base layers, to decide whether one held by a transition is cleared. An
// unknown selector picks nothing.
bool pageChosen(std::int32_t selector, const KAGLayer& layer)
{
    switch (selector) {
    case kBackSelector:
        return layer.isBack();
    case kForeSelector:
        return !layer.isBack();
    case kAllSelector:
        return true;
    default:
        return false;
    }
}

// Decides which visible layers fade: 0 takes everything except picture layers, 1 only picture
// layers, 2 both.
bool categoryChosen(std::int32_t selector, const KAGLayer& layer)
{
    switch (selector) {
    case kBackSelector:
        return layer.kind() != kPictureLayerKind;
    case kForeSelector:
        return layer.kind() == kPictureLayerKind;
    case kAllSelector:
        return true;
    default:
        return false;
    }
}

// A base layer a stage transition holds (its first hold word is 1).
bool heldByTransition(const KAGLayer& layer)
{
    return !layer.meshes().empty() && layer.meshes()[0]->holdWords[0] == kBlurHeldWord;
}

void setLayerBlur(KAGLayer& layer, std::int32_t now, float strength, std::int32_t level, std::int32_t kind)
{
    layer.setBlur(now, strength, level, kind);
}

void clearLayerBlur(KAGLayer& layer, std::int32_t now)
{
    setLayerBlur(layer, now, 0.0f, 0, 0);
}

// A visible layer the selector picked, while a fade runs.
void fadeLayer(KagStageState& stage, KAGLayer& layer, std::int32_t now, float e)
{
    // The cap at 1 holds a finished fade-in at full strength: at e = 0.25 the strength is 0.25, at
    // e = 1.5 it stays 1. The blur is set again each frame until a fade-out replaces it.
    if (stage.blurFadingIn != 0) {
        setLayerBlur(layer, now, std::min(e, 1.0f), stage.blurLevel, stage.blurKind);
    }
    if (stage.blurFadingOut == 0) {
        return;
    }
    // Fading out mirrors the fade-in, so e = 0.25 gives strength 0.75. A duration of 0 skips this
    // and ends the blur in the current pass.
    if (stage.blurDuration != 0 && e < 1.0f) {
        setLayerBlur(layer, now, 1.0f - e, stage.blurLevel, stage.blurKind);
        return;
    }
    // The fade-out is over: with the page selector back to all and no
    // duration, every later layer of this pass is cleared as well.
    endBlurAtOnce();
    clearLayerBlur(layer, now);
}

// The order of the tests matters: a held base layer and the bars are cleared before the general
// case could blur them. A held base layer is exempt only while the blur kind is 0; with another
// kind it is treated like other layers. Hidden layers that match neither of the first two tests
// are left as they are.
void updateLayers(KagStageState& stage, std::int32_t now, float e)
{
    for (const std::shared_ptr<KAGLayer>& layer : moduleService().stateManager()->layerSet()->layers()) {
        if (layer->kind() == kBaseLayerKind && pageChosen(stage.blurPage, *layer) && stage.blurKind == 0 &&
            heldByTransition(*layer)) {
            clearLayerBlur(*layer, now);
        } else if (isBlurBar(*layer)) {
            clearLayerBlur(*layer, now);
        } else if (layer->isVisible() && categoryChosen(stage.blurPage, *layer)) {
            fadeLayer(stage, *layer, now, e);
        }
    }
}

// Also runs without an animation object, because the end of a fade-out is recorded here for the
// per-layer form too.
void updateAnimation(KagModuleState& module, float e)
{
    KagStageState& stage = module.stage;
    KAGTransBlur* blur = module.blur.get();
    if (stage.blurFadingIn != 0 && blur != nullptr) {
        blur->setValues(std::min(e, 1.0f), stage.blurLevel, stage.blurExtra, stage.blurKind);
    }
    if (stage.blurFadingOut == 0) {
        return;
    }
    if (stage.blurDuration != 0 && e < 1.0f) {
        if (blur != nullptr) {
            blur->setValues(1.0f - e, stage.blurLevel, stage.blurExtra, stage.blurKind);
        }
        return;
    }
    if (blur != nullptr) {
        // The object was handed to the animation list as well, so it is zeroed and marked finished
        // before the module lets go of it.
        blur->setValues(0.0f, 0, 0, 0);
        blur->setFinished();
        module.blur.reset();
    }
    // With the fade-out flag down, later updates set no further blur values until a new fade
    // starts.
    stage.blurFadingOut = 0;
    stage.blurDuration = 0;
    stage.blurStart = 0;
    stage.blurLevel = 0;
}

} // namespace

// Level, extra and kind stay as startBlur left them, so the blur fades with the same look. In the
// per-layer form, selector 1 limits the fade to visible picture layers until its end widens the
// selection to all.
void startBlurFadeOut(std::int32_t milliseconds)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    stage.blurPage = kForeSelector;
    stage.blurFadingIn = 0;
    stage.blurFadingOut = 1;
    stage.blurDuration = milliseconds;
    stage.blurStart = module.clock.time;
}

void startBlur(std::int32_t selector, std::int32_t duration, std::int32_t level, bool perLayer, std::int32_t extra,
               std::int32_t kind, bool colourBlend)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    stage.blurPage = selector;
    stage.blurFadingIn = 1;
    stage.blurFadingOut = 0;
    stage.blurColorBlend = colourBlend ? 1 : 0;
    stage.blurDuration = duration;
    stage.blurStart = module.clock.time;
    stage.blurLevel = level;
    stage.blurExtra = extra;
    stage.blurKind = kind;
    if (perLayer) {
        // updateBlur handles layers only while no animation object exists, so a running stage blur
        // has to be ended before the per-layer form can work.
        if (module.blur != nullptr) {
            module.blur->setValues(0.0f, 0, 0, 0);
            module.blur->setFinished();
            module.blur.reset();
        }
        return;
    }
    // An existing object is reused and takes the new values at the next update, so the list does
    // not receive a second one.
    if (module.blur == nullptr) {
        module.blur = std::make_shared<KAGTransBlur>(duration, module.clock.time);
        addTransAnimation(module.blur);
    }
}

void updateBlur()
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    const std::int32_t now = module.clock.time;
    // Progress of the fade: started at 1000 with duration 400, the clock at 1100 gives 0.25. A
    // duration of 0 counts as complete, which also avoids dividing by zero. The subtraction is
    // done in 64 bits so that it cannot overflow.
    const float e = stage.blurDuration == 0
                        ? 1.0f
                        : static_cast<float>(static_cast<double>(std::int64_t{now} - stage.blurStart) /
                                             static_cast<double>(stage.blurDuration));
    if (module.blur == nullptr) {
        updateLayers(stage, now, e);
    }
    // Must follow the layer pass: it lowers the fade-out flag, which layers still to be visited
    // need in order to be cleared.
    updateAnimation(module, e);
}

void setBlur(std::shared_ptr<KAGTransBlur> blur)
{
    moduleState().blur = std::move(blur);
}

void clearBlur()
{
    // Only the module's reference goes; the object is neither zeroed nor marked finished. The next
    // updateBlur then takes the per-layer path.
    moduleState().blur.reset();
}

// Refers to the module's own pointer, which becomes null when the blur ends; copy it to keep the
// object.
const std::shared_ptr<KAGTransBlur>& currentBlur()
{
    return moduleState().blur;
}

// Touches no layer or animation itself. It sets up a fade-out of no length over all layers, which
// the next updateBlur sees as complete and carries out. The level is left for updateAnimation to
// reset.
void endBlurAtOnce()
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    stage.blurPage = 2;
    stage.blurFadingIn = 0;
    stage.blurFadingOut = 1;
    stage.blurColorBlend = 0;
    stage.blurDuration = 0;
    stage.blurStart = module.clock.time;
    stage.blurExtra = 0;
    stage.blurKind = 0;
}

} // namespace mirel::app::krkrz::Kag
