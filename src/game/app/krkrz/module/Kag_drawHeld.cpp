// The parts of the game pass around a transition: the held layers drawn into
// the stage capture, the crossfade of the capture, the transition animations
// and the overlay layers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/stage/KAGTransAnimation.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz::Kag {
namespace {

// The held layers are drawn into the stage capture first, and the crossfade then lays that capture
// over the bound buffer with an alpha read from the scenario clock. Both draws change the stage's
// quake offsets through QuakeOffsetPause, which puts them back at the end of its scope. Overlays
// and transition animations are walked over copies, because their updates can change the
// containers they come from. A start time of 0 means that a transition is not running.
bool ruleOrCrossfadeRunning(const KagStageState& stage)
{
    return stage.ruleStart != 0 || stage.fadeStart != 0;
}

} // namespace

// The offsets are saved even with keep set, and the destructor writes them back either way, so
// changes made to them within the scope are lost. The stage must outlive this object.
QuakeOffsetPause::QuakeOffsetPause(KagStageState& stage, bool keep) : stage_(stage), x_(stage.quakeX), y_(stage.quakeY)
{
    if (!keep) {
        stage_.quakeX = 0.0f;
        stage_.quakeY = 0.0f;
    }
}

QuakeOffsetPause::~QuakeOffsetPause()
{
    stage_.quakeX = x_;
    stage_.quakeY = y_;
}

// With start 1000, duration 500, offset 0 and now 1250, half the time is gone: 127.5 is cut to
// 127.
std::uint32_t crossfadeAlpha(std::int32_t now, std::int32_t start, std::int32_t offset, std::int32_t duration)
{
    // Without a duration the fade counts as finished, which also avoids dividing by zero.
    if (duration <= 0) {
        return 255;
    }
    // Doubles keep the difference of two 32-bit times from overflowing. The clamp comes before the
    // cast, since a negative value cannot be converted to unsigned; a time before the start gives
    // 0.
    const double elapsed = static_cast<double>(now) - static_cast<double>(start) + static_cast<double>(offset);
    const double alpha = std::trunc(elapsed / static_cast<double>(duration) * 255.0);
    return static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 255.0));
}

void drawCrossfade(KagModuleState& module)
{
    if (module.stageCapture == nullptr) {
        return;
    }
    KagStageState& stage = module.stage;
    const std::uint32_t alpha =
        crossfadeAlpha(module.clock.time, stage.fadeStart, stage.fadeOffset, stage.fadeDuration);
    std::uint32_t flags = stage.drawOptions & kAntiQuakeBit;
    if (Renderer::currentFramebufMode() == kMarginFramebufMode) {
        flags |= kDrawNoQuake;
    }
    const QuakeOffsetPause pause(stage, stage.noCameraReset != 0);
    // The alpha goes into the top byte over white: 127 gives 0x7FFFFFFF.
    module.stageCapture->mesh().drawWithMatrix(1, nullptr, (alpha << 24) | 0x00FFFFFFu, nullptr, 0.0f, 1.0f, flags);
}

// The capture is made on first use and kept for later frames; DrawGameLayer drops it once no layer
// is held.
void drawCapturedLayers(const std::vector<std::shared_ptr<KAGLayer>>& held)
{
    KagModuleState& module = moduleState();
    if (module.stageCapture == nullptr) {
        const FramebufferObject* other = Renderer::screenBuffer(1 - Renderer::currentScreenIndex());
        module.stageCapture =
            other != nullptr
                ? std::make_unique<FramebufferObject>(other->width(), other->height(), other->mode())
                : std::make_unique<FramebufferObject>(Renderer::framebufferWidth(), Renderer::framebufferHeight(),
                                                      Renderer::currentFramebufMode());
    }
    KagStageState& stage = module.stage;
    // The offsets are zeroed only if all three conditions hold; otherwise the layers are drawn
    // with the current quake.
    const bool zeroQuake = ruleOrCrossfadeRunning(stage) && Renderer::currentFramebufMode() != kMarginFramebufMode &&
                           (stage.drawOptions & kAntiQuakeBit) == 0;
    const QuakeOffsetPause pause(stage, !zeroQuake);

    FramebufferObject& capture = *module.stageCapture;
    // If the bind fails, the layers are still updated, so finished ones still leave the set.
    const bool bound = capture.bind();
    if (bound) {
        Renderer::clearBuffer(0, 0, 0);
    }
    Renderer::setSuperposeBuffer(&capture);
    for (const std::shared_ptr<KAGLayer>& layer : held) {
        updateAndDraw(layer);
    }
    // Cleared after the loop so that the renderer keeps no pointer to a capture that may be
    // destroyed later.
    Renderer::setSuperposeBuffer(nullptr);
    if (bound) {
        capture.unbind();
    }
}

std::int32_t drawOverlayLayers()
{
    // A copy: a finished overlay leaves the set during the walk.
    const auto manager = moduleService().stateManager();
    std::vector<std::shared_ptr<KAGLayer>> overlays;
    for (const std::shared_ptr<KAGLayer>& layer : manager->layerSet()->layers()) {
        if (layer->kind() == kOverlayLayerCategory) {
            overlays.push_back(layer);
        }
    }
    for (const std::shared_ptr<KAGLayer>& layer : overlays) {
        updateAndDraw(layer);
    }
    return 1;
}

// Null is dropped here, which lets stepTransAnimations call each entry unchecked.
void addTransAnimation(std::shared_ptr<IKAGTransAnimation> animation)
{
    if (animation != nullptr) {
        moduleState().animations.push_back(std::move(animation));
    }
}

std::size_t transAnimationCount()
{
    return moduleState().animations.size();
}

void stepTransAnimations(KagModuleState& module)
{
    // Stepped over a copy: an animation may add another while it runs.
    const std::vector<std::shared_ptr<IKAGTransAnimation>> running = module.animations;
    // A nonzero update means finished and removes every entry of that animation. One added during
    // this walk first runs in the next pass.
    for (const std::shared_ptr<IKAGTransAnimation>& animation : running) {
        if (animation->update() != 0) {
            std::erase(module.animations, animation);
        }
    }
}

} // namespace mirel::app::krkrz::Kag
