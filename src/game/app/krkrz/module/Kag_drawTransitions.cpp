// The transition draws of the game pass: the stage capture (the new
// picture) revealed through a rule image or rippled by the wave, and the
// front base layer sliding in for the scroll. The crossfade draw belongs to
// the held-layer pass (Kag_drawHeld.cpp).
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/ColorMath.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz::Kag {
namespace {

// The share of `duration` gone at `now`; the durations are at least 1.
float progress(std::int32_t now, std::int32_t start, std::int32_t duration)
{
    return static_cast<float>((static_cast<double>(now) - start) / static_cast<double>(std::max(duration, 1)));
}

void drawWhite(ComponentMesh& mesh, std::uint32_t flags)
{
    MeshDrawParams params;
    params.color = kOpaqueWhite;
    params.flags = flags;
    mesh.draw(params);
}

} // namespace

void drawRuleTransition(FramebufferObject& capture)
{
    KagModuleState& module = moduleState();
    KagStageState& stage = module.stage;
    ComponentMesh& mesh = capture.mesh();
    // The capture's rows run bottom up; the rule quad reads them top down.
    mesh.flipMask |= ComponentMesh::kFlipTopBottom;
    mesh.setTexture(stage.ruleTexture, 1);
    mesh.buildRuleQuad(stage.ruleShift);
    const QuakeOffsetPause pause(stage, stage.wipeMode == 0 || stage.noCameraReset != 0);
    mesh.shaderName = "universal";
    mesh.uniforms.vague = stage.ruleVague;
    mesh.uniforms.blurMix = progress(module.clock.time, stage.ruleStart, stage.ruleDuration);
    mesh.uniforms.wipeout = stage.ruleWipeout != 0;
    mesh.colorMatrix = kIdentityMatrix;
    // The crystal rule draws without the quake unless the mesh already does.
    const bool crystalExempt = stage.ruleCrystal != 0 && !mesh.uniforms.noQuake;
    if (crystalExempt) {
        mesh.uniforms.noQuakeOnce = true;
    }
    std::uint32_t flags = stage.drawOptions & kAntiQuakeBit;
    if (Renderer::currentFramebufMode() == kMarginFramebufMode) {
        flags |= kDrawNoQuake;
    }
    drawWhite(mesh, flags);
    if (crystalExempt) {
        mesh.uniforms.noQuakeOnce = false;
    }
}

void drawWaveTransition(FramebufferObject& capture)
{
    KagModuleState& module = moduleState();
    const KagStageState& stage = module.stage;
    const float e = std::min(1.0f, progress(module.clock.time, stage.waveStart, stage.waveDuration));
    const float f = std::sin(std::numbers::pi_v<float> * e);
    float omega = stage.waveMaxOmega;
    if (stage.waveType == 0) {
        omega *= f;
    } else if (stage.waveType == 1) {
        omega *= 1.0f - e;
    } else if (stage.waveType == 2) {
        omega *= e;
    }
    ComponentMesh& mesh = capture.mesh();
    mesh.shaderName = "wave";
    lerpColor(mesh.colorVector.data(), static_cast<std::uint32_t>(stage.waveColor1),
              static_cast<std::uint32_t>(stage.waveColor2), e);
    mesh.uniforms.waveAmplitude = f * stage.waveMaxHeight;
    mesh.uniforms.waveFrequency = omega;
    mesh.colorMatrix = kIdentityMatrix;
    drawWhite(mesh, 0);
}

void drawScrollTransition()
{
    KagModuleState& module = moduleState();
    const KagStageState& stage = module.stage;
    const std::shared_ptr<KAGLayer> base = moduleService().stateManager()->foreBase();
    if (base == nullptr || base->meshes().empty()) {
        return;
    }
    const float x = progress(module.clock.time, stage.scrollStart, stage.scrollDuration);
    ComponentMesh& mesh = *base->meshes().front();
    mesh.shaderName = "scroll";
    mesh.setTexture(stage.scrollFrom, 0);
    mesh.setTexture(stage.scrollTo, 1);
    // Types 0 and 3 slide the old picture out, 1 and 2 the new one in.
    const bool vertical = stage.scrollType == 1 || stage.scrollType == 3;
    const bool reversed = stage.scrollType == 0 || stage.scrollType == 3;
    mesh.uniforms.scrollVertical = vertical ? 1 : 0;
    mesh.uniforms.blurMix = reversed ? 1.0f - x : x;
    mesh.colorMatrix = kIdentityMatrix;
    drawWhite(mesh, 0);
}

} // namespace mirel::app::krkrz::Kag
