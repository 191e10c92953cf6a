// The `Kag` module's quake and shock: the quake is an animation of the list
// (KAGTransQuake); the shock moves the fore base and image layers by a
// damped sine on the clock.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz::Kag {
namespace {

constexpr float kQuakeVirtualHeight = 600.0f;
constexpr std::uint32_t kPlainQuadColour = 0xFFFFFFFFu;
// The largest single-precision half amplitude that doubles into 32 bits: a
// script's vmax of any size stays a number.
constexpr float kMaxHalfAmplitude = 1073741760.0f;

// 2 x trunc(max x k), computed in single precision as the quake's maker does.
std::int32_t quakeAmplitude(std::int32_t max, float k)
{
    // Truncates towards zero before doubling, so the result is even. On a screen 1080 high k is
    // 1080 / 600 = 1.8, and a max of 7 gives 12.6, then 12, then 24; doubling first would have
    // given 25. The clamp runs before the conversion, because converting a float outside the
    // integer's range is undefined.
    const float half = std::clamp(std::trunc(static_cast<float>(max) * k), -kMaxHalfAmplitude, kMaxHalfAmplitude);
    return 2 * static_cast<std::int32_t>(half);
}

bool isShockBar(const KAGLayer& layer)
{
    return layer.name() == KAGService::kCinescoUpName || layer.name() == KAGService::kCinescoDownName;
}

// Collects the matching layers in list order. The result holds its own references, so the layers
// stay alive while the callers rebuild their meshes.
std::vector<std::shared_ptr<KAGLayer>> foreLayersOfKind(std::int32_t kind)
{
    std::vector<std::shared_ptr<KAGLayer>> found;
    for (const std::shared_ptr<KAGLayer>& layer : moduleService().stateManager()->layerSet()->layers()) {
        if (layer->kind() == kind && !layer->isBack()) {
            found.push_back(layer);
        }
    }
    return found;
}

ComponentMesh* shakenMesh(const KAGLayer& layer)
{
    // The shake works on the first mesh alone. A layer that has no meshes yet gives null and is
    // skipped by the callers.
    return layer.meshes().empty() ? nullptr : layer.meshes()[0].get();
}

// trunc(max(|x|, |y|) + 1): the widening that covers a shift of (x, y).
std::int32_t shakeMargin(float x, float y)
{
    // For a shift of (-3.4, 2.0) this is trunc(3.4 + 1) = 4. Even with no shift the margin is 1.
    return static_cast<std::int32_t>(std::trunc(std::max(std::fabs(x), std::fabs(y)) + 1.0f));
}

} // namespace

void startQuake(std::int32_t time, std::int32_t vmax, std::int32_t hmax, const std::string& name)
{
    KagModuleState& module = moduleState();
    // Clears out earlier quakes first, so that one runs at a time. Done after the new quake was
    // added, this would remove that one too.
    std::erase_if(module.animations,
                  [](const std::shared_ptr<IKAGTransAnimation>& animation) { return animation->asQuake() != nullptr; });
    const float k =
        static_cast<float>(static_cast<std::int32_t>(Renderer::values().screenHeight)) / kQuakeVirtualHeight;
    auto quake = std::make_shared<KAGTransQuake>(time, module.clock.time, quakeAmplitude(vmax, k),
                                                 quakeAmplitude(hmax, k), name);
    addTransAnimation(quake);
    // The module keeps just a weak reference, while the animation list holds the quake. Once the
    // list drops it, stopQuake and currentQuake find nothing.
    module.quake = quake;
}

void stopQuake()
{
    KagModuleState& module = moduleState();
    // Locking keeps the quake alive to the end of this method, even after it is erased from the
    // list below.
    const std::shared_ptr<IKAGTransAnimation> live = module.quake.lock();
    KAGTransQuake* quake = live != nullptr ? live->asQuake() : nullptr;
    if (quake == nullptr) {
        module.quake.reset();
        return;
    }
    quake->stop();
    // Sets the offsets back to zero, or the picture would stay shifted by the quake's last step.
    setQuakeOffsets(0, 0);
    if (const auto entry = std::find(module.animations.begin(), module.animations.end(), live);
        entry != module.animations.end()) {
        module.animations.erase(entry);
    }
    module.quake.reset();
}

std::shared_ptr<KAGTransQuake> currentQuake()
{
    const std::shared_ptr<IKAGTransAnimation> live = moduleState().quake.lock();
    // The result shares ownership with the list's animation while pointing at its quake side, so a
    // caller holding it keeps the whole animation alive.
    return live != nullptr && live->asQuake() != nullptr ? std::shared_ptr<KAGTransQuake>(live, live->asQuake())
                                                         : nullptr;
}

// Records the settings and the start time; the layers move later, when stepShock runs. A new call
// overwrites a shock in progress. The value passed as angle becomes the frequency, in radians
// swept over the whole duration.
void startShock(std::int32_t duration, float angle, std::int32_t ampX, std::int32_t ampY, const std::string& ignore,
                bool useMargin, bool bottomMargin, bool sideMargin, bool topBottomMargin)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    stage.shockDuration = duration;
    stage.shockFrequency = angle;
    stage.shockAmpX = ampX;
    stage.shockAmpY = ampY;
    stage.shockIgnore = ignore;
    stage.shockUseMargin = useMargin ? 1 : 0;
    stage.shockBottomMargin = bottomMargin ? 1 : 0;
    stage.shockSideMargin = sideMargin ? 1 : 0;
    stage.shockTopBottomMargin = topBottomMargin ? 1 : 0;
    stage.shockStart = module.clock.time;
}

void stepShock()
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    // A zero duration or start means that no shock is running. This also keeps the division below
    // away from zero.
    if (stage.shockDuration == 0 || stage.shockStart == 0) {
        return;
    }
    // The elapsed share of the shock, 0 at the start and 1 at the end. The subtraction is done in
    // 64 bits.
    const float f = static_cast<float>(static_cast<double>(std::int64_t{module.clock.time} - stage.shockStart) /
                                       static_cast<double>(stage.shockDuration));
    if (f < 1.0f) {
        // A sine that fades out linearly. With 250 of 1000 elapsed and a frequency of 6.2832, f is
        // 0.25, the sine is 1 and k is 0.75: an amplitude of 20 moves the base by 15 and the image
        // layers by 7.5.
        const float k = (1.0f - f) * std::sin(f * stage.shockFrequency);
        const float x = static_cast<float>(stage.shockAmpX) * k;
        const float y = static_cast<float>(stage.shockAmpY) * k;
        shakeBaseLayers(x, y);
        shakeImageLayers(x / 2.0f, y / 2.0f);
        return;
    }
    // The settings are cleared before the two closing calls, since those read them. With the
    // margins and the ignored name gone, the image layers get their plain quad and a zero offset
    // again.
    stage.shockDuration = 0;
    stage.shockStart = 0;
    stage.shockFrequency = 0.0f;
    stage.shockAmpX = 0;
    stage.shockAmpY = 0;
    stage.shockIgnore.clear();
    stage.shockUseMargin = 0;
    stage.shockBottomMargin = 0;
    stage.shockSideMargin = 0;
    stage.shockTopBottomMargin = 0;
    shakeBaseLayers(0.0f, 0.0f);
    shakeImageLayers(0.0f, 0.0f);
}

void shakeBaseLayers(float x, float y)
{
    const KagStageState& stage = moduleState().stage;
    for (const std::shared_ptr<KAGLayer>& layer : foreLayersOfKind(kBaseLayerKind)) {
        ComponentMesh* mesh = shakenMesh(*layer);
        if (mesh == nullptr) {
            continue;
        }
        // Widening keeps the shifted base covering the screen edges. It takes a play mode that
        // checkPlayMode accepts, plus either a fade in progress or a shock started with its margin
        // on.
        const bool widen = checkPlayMode() && (stage.fadeStart != 0 || stage.shockUseMargin != 0);
        mesh->buildCenteredQuad(kPlainQuadColour, widen ? shakeMargin(x, y) : 0, false);
        layer->setShakeOffset(x, y);
    }
}

void shakeImageLayers(float x, float y)
{
    const KagStageState& stage = moduleState().stage;
    for (const std::shared_ptr<KAGLayer>& layer : foreLayersOfKind(kPictureLayerKind)) {
        // The two bars stay still while the picture moves. The test for an empty name matters:
        // with no ignored name set, unnamed layers would otherwise match it and be left out of the
        // shake.
        if (isShockBar(*layer) || (!layer->name().empty() && layer->name() == stage.shockIgnore)) {
            continue;
        }
        ComponentMesh* mesh = shakenMesh(*layer);
        if (mesh == nullptr) {
            continue;
        }
        const std::int32_t m = shakeMargin(x, y);
        // The first margin flag that is set decides, in the order top and bottom, bottom, sides.
        // With both the top-bottom and the side flag on, the side flag has no effect.
        if (stage.shockTopBottomMargin != 0) {
            mesh->buildCenteredQuadOffset(m, m, false);
        } else if (stage.shockBottomMargin != 0) {
            mesh->buildBottomExtendedQuad(m);
        } else if (stage.shockSideMargin != 0) {
            mesh->buildCenteredQuadOffset(m, 0, false);
        } else {
            mesh->buildCenteredQuad(kPlainQuadColour, 0, false);
        }
        layer->setShakeOffset(x, y);
    }
}

} // namespace mirel::app::krkrz::Kag
